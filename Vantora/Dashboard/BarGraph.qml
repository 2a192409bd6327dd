pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// One series of numbers as a row of vertical bars that fills the graph:
// one bar per value, oldest on the left, all one width, 1 apart, standing
// on the bottom edge and scaled so that computedMax reaches the top. The
// bars are one painted item: a new series repaints it and makes no items.
Item {
    id: graph

    // The values to draw, in drawing order.
    property alias samples: bars.samples
    // The value of a full-height bar; NaN (unset) scales to the largest value.
    property alias fixedMax: bars.fixedMax
    property alias color: bars.color
    readonly property alias computedMax: bars.computedMax
    // The section's outline where it runs behind the graph's sides.
    property alias lineColor: bars.lineColor
    property alias lineEdges: bars.lineEdges

    clip: true

    BarPainter {
        id: bars

        objectName: "bars"
        anchors.fill: parent
        trackColor: Theme.graphGround
        // Painted into the corners, which makes the graph opaque.
        backColor: Theme.palette.window
    }
}
