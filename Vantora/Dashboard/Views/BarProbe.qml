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
        // Above the graph, centred on the pointer, or on the bar picked with
        // the keyboard, and moved only as far as it takes to stay inside the
        // window: it never leaves that side of the graph.
        x: {
            const pointer = probe.graph.pointerX;
            const wanted = (isNaN(pointer) ? probe.graph.shownBar.x + probe.graph.shownBar.width / 2
                                           : pointer) - width / 2;
            const window = probe.Window.window;
            if (!window)
                return wanted;
            const origin = probe.mapToItem(null, 0, 0);
            const margin = Math.max(0, margins);
            const lowest = margin - origin.x;
            const highest = window.width - margin - width - origin.x;
            return Math.max(lowest, Math.min(wanted, highest));
        }
        y: {
            const wanted = -height - 3;
            if (!probe.Window.window)
                return wanted;
            return Math.max(wanted, Math.max(0, margins) - probe.mapToItem(null, 0, 0).y);
        }
        text: probe.graph.shownIndex >= 0
              ? FigureText.barText(probe.graph.samples[probe.graph.shownIndex], probe.graph.direction,
                                   probe.graph.shownCount - 1 - probe.graph.shownIndex,
                                   probe.graph.bitsPerSecond)
              : ""
    }
}
