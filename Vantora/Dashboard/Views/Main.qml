import QtQuick
import Vantora

// The application's window: the dashboard, sized to show all of it, every
// processor's column too, where the screen has room (see WindowSize); a
// smaller window scrolls. Its keys to quit and to close it come from the
// application (VantoraApp::addShortcuts).
Window {
    id: window

    // The size last set here, to tell whether the user has resized since.
    property size placed: Qt.size(0, 0)
    // Set while the page is laid out anew for the processors' columns.
    property bool settling: false
    // Set once the window has taken the processors' columns' width: a
    // processor going offline or coming back later leaves it as it is.
    property bool placedForProcessors: false
    readonly property bool untouched: width === placed.width && height === placed.height

    title: "Vantora"
    width: 1100
    height: 730
    visible: true
    color: Theme.palette.window

    // Sizes the window for the dashboard as it is now.
    function place() {
        const size = WindowSize.initialSizeFor(window, dashboard.fullWidth, dashboard.compactWidth,
                                               dashboard.fullHeight, dashboard.stripBarHeight,
                                               dashboard.pageBarWidth);
        width = size.width;
        height = size.height;
        placed = Qt.size(width, height);
    }

    Component.onCompleted: place()

    ContentView {
        id: dashboard

        objectName: "dashboard"
        anchors.fill: parent

        // The processor count comes with the first reading, just after the
        // window opens; the window then takes their columns' width, unless
        // it has been resized in between, and once more the height that the
        // page has when laid out for them. Later changes of the page's
        // height (a summary line's font size) leave the window as it is.
        onFullWidthChanged: {
            if (window.untouched && !window.placedForProcessors) {
                window.place();
                window.settling = true;
                window.placedForProcessors = true;
            }
        }
        onFullHeightChanged: {
            if (window.settling && window.untouched)
                window.place();
            window.settling = false;
        }
    }
}
