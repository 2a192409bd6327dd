import QtQuick
import Vantora

// One series of numbers as a row of vertical bars that fills the graph:
// one bar per value, oldest on the left, all one width, 1 apart, standing
// on the bottom edge and scaled so that computedMax reaches the top. The
// bars are one painted item: a new series repaints it and makes no items.
Item {
    id: graph

    // The values to draw, in drawing order.
    property var samples: []
    // The value of a full-height bar; undefined scales to the largest value.
    property var fixedMax
    property color color

    readonly property real computedMax: Dashboard.computedMax(samples, fixedMax)

    clip: true

    BarPainter {
        objectName: "bars"
        anchors.fill: parent
        samples: graph.samples ? graph.samples : []
        maxValue: graph.computedMax
        color: graph.color
        trackColor: Qt.rgba(Dashboard.gray.r, Dashboard.gray.g, Dashboard.gray.b, 0.2)
    }
}
