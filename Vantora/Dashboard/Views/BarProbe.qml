import QtQuick
import QtQuick.Controls.Basic
import Vantora

// What a graph shows while it is pointed at or has the focus: a frame in
// the highlight colour while focused, and the tooltip of the bar shown
// (see BarGraph's shownIndex) with its value and age, or on a longer span
// its interval's mean, peak and age.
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
        text: {
            const g = probe.graph;
            const i = g.shownIndex;
            if (i < 0)
                return "";
            const age = g.shownCount - 1 - i;
            if (g.span > 0)
                return FigureText.spanBarText(g.samples[i], i < g.peaks.length ? g.peaks[i] : -1,
                                              g.direction, g.span, age);
            return FigureText.barText(g.samples[i], g.direction, age);
        }
    }
}
