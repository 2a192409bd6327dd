import QtQuick
import Vantora

// One of the summary boxes: a line of figures over a 0-100 graph.
SectionBox {
    id: box

    property alias samples: graph.samples
    property alias peaks: graph.peaks
    // Each value's time and the monitor's clock, as BarGraph's.
    property alias timesOf: graph.timesOf
    property alias now: graph.now
    property alias color: graph.color
    // What the graph says while there is nothing to read, as BarGraph's.
    property alias absentText: graph.absentText
    // Who was on top at each bar, as BarGraph's.
    property alias topsOf: graph.topsOf

    BarGraph {
        id: graph

        objectName: "graph"
        width: box.width
        height: Theme.summaryGraphHeight
        fixedMax: 100
        span: box.span
        name: box.title
        // The box's outline runs behind its sides and its bottom.
        tipRoom: box.lineRoom
        lineColor: Theme.gray
        lineEdges: Qt.LeftEdge | Qt.RightEdge | Qt.BottomEdge
    }
}
