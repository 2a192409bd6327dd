import QtQuick
import Vantora

// A line of figures under a section title.
FigureLabel {
    leftPadding: 8
    font: Qt.font({
        family: Theme.font.family,
        pixelSize: Theme.size(11)
    })
    // Read when a screen reader comes to it; never announced by itself as
    // it changes.
    Accessible.role: Accessible.StaticText
    Accessible.name: AccessibilityState.active ? text : ""
}
