import QtQuick
import Vantora

// One of the three summary sections: a line of figures over a 0-100 graph.
HeaderGroup {
    id: box

    property alias text: line.text
    // What a screen reader reads before the line (see Caption).
    property alias spokenPrefix: line.spokenPrefix
    property alias samples: graph.samples
    property alias peaks: graph.peaks
    // Each value's time and the monitor's clock, as BarGraph's.
    property alias times: graph.times
    property alias now: graph.now
    property alias span: graph.span
    property alias color: graph.color
    // The size of the line's font: the dashboard gives all three boxes
    // the one size at which each of their lines fits.
    property int pixelSize: 11
    // How many lines the line of figures takes when wrapped, and how many
    // it is given room for, which the dashboard makes the same for every
    // box of a row.
    readonly property alias lineCount: line.lineCount
    property int lines: 1

    width: 340
    frameHeight: 150

    Column {
        spacing: 4

        Caption {
            id: line

            objectName: "text"
            width: 340
            color: Theme.palette.windowText
            font: FixedFont.sized(box.pixelSize)
            // Should the line run past the box at that size, it wraps
            // between its fields, and shrinks only when a field alone is
            // too wide.
            wrapAt: "  "
            minimumLineCount: box.lines
            shrinkToFit: true
            minimumPixelSize: 7
        }
        BarGraph {
            id: graph

            objectName: "graph"
            width: 340
            height: 140
            fixedMax: 100
            name: box.title
            // The box's outline runs behind its sides and its bottom.
            lineColor: Theme.gray
            lineEdges: Qt.LeftEdge | Qt.RightEdge | Qt.BottomEdge
        }
    }
}
