import QtQuick
import QtQuick.Controls.Basic
import Vantora

// What a graph shows while it is pointed at or has the focus: a frame in
// the highlight colour while focused, and the tooltip of the bar shown
// (see BarGraph's shownIndex) with its value and age.
Item {
    id: probe

    required property BarGraph graph

    anchors.fill: parent

    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        visible: probe.graph.activeFocus
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.highlight
    }

    ToolTip {
        objectName: "barTip"
        visible: probe.graph.shownIndex >= 0
        delay: 0
        timeout: -1
        closePolicy: Popup.NoAutoClose
        x: probe.graph.shownBar.x + (probe.graph.shownBar.width - width) / 2
        y: -height - 3
        text: probe.graph.shownIndex >= 0
              ? FigureText.barText(probe.graph.samples[probe.graph.shownIndex], probe.graph.direction,
                                   probe.graph.shownCount - 1 - probe.graph.shownIndex,
                                   probe.graph.bitsPerSecond)
              : ""
    }
}
