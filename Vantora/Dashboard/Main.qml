import QtQuick
import Vantora

// The application's window: the dashboard, sized to show all of it on a
// 1280 x 800 screen; smaller windows scroll.
Window {
    title: "Vantora"
    width: 1100
    height: 730
    visible: true
    color: Theme.palette.window

    ContentView {
        objectName: "dashboard"
        anchors.fill: parent
    }
}
