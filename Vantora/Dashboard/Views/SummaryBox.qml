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
    // 100 unless told: NaN scales the graph to its largest bar. A graph of
    // a measure names its unit in its direction ("unit:°C", FigureText).
    property alias fixedMax: graph.fixedMax
    property alias direction: graph.direction

    BarGraph {
        id: graph

        objectName: "graph"
        width: Theme.boxWidth
        height: Theme.summaryGraphHeight
        fixedMax: 100
        span: box.span
        name: box.title
        // The box's outline runs behind its sides and its bottom.
        lineColor: Theme.gray
        lineEdges: Qt.LeftEdge | Qt.RightEdge | Qt.BottomEdge
    }
}
