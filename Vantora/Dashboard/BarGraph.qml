import QtQuick
import Vantora

// One series of numbers as a row of vertical bars that fills the graph:
// one bar per value, oldest on the left, all one width, 1 apart, standing
// on the bottom edge and scaled so that computedMax reaches the top. Bars
// are bound to their positions: a new series of the same length only moves
// bar heights, and a longer or shorter one adds or drops bars at the end.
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
    readonly property int count: samples ? samples.length : 0
    readonly property real barWidth: count > 0 ? (width - Math.max(count - 1, 0)) / count : 0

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

    BarSlotModel {
        id: slots

        count: graph.count
    }

    Repeater {
        model: slots

        // Each edge is rounded to a whole pixel on its own, so that every
        // gap stays one pixel wide whatever the bar width.
        Rectangle {
            required property int index
            readonly property real leftEdge: index * (graph.barWidth + 1)
            readonly property real barHeight: graph.computedMax > 0 ? (graph.samples[index] / graph.computedMax) * graph.height : 0

            objectName: "bar"
            x: Math.round(leftEdge)
            y: Math.round(graph.height - barHeight)
            width: Math.round(leftEdge + graph.barWidth) - x
            height: graph.height - y
            color: graph.color
        }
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
