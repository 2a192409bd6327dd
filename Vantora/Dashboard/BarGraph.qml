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
    // What lies behind the graph; painted over the corners outside the
    // rounded outline so that bars are cut off there too.
    property color backdrop: palette.window

    readonly property real computedMax: Dashboard.computedMax(samples, fixedMax)

    clip: true

    SystemPalette {
        id: palette
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Dashboard.gray
        opacity: 0.2
    }

    BarPainter {
        objectName: "bars"
        anchors.fill: parent
        samples: graph.samples ? graph.samples : []
        maxValue: graph.computedMax
        color: graph.color
    }

    // A ring whose inner edge is the rounded outline of radius 4; the clip
    // keeps the part inside the graph, which is exactly the four corners.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: 8
        color: "transparent"
        border.width: 4
        border.color: graph.backdrop
    }
}
