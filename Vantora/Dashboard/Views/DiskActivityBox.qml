import QtQuick
import Vantora

// The disks' read and write rates: the line of figures over two graphs of
// half the summary boxes' height, read above write, each scaled to its own
// largest bar with that bar's value beside the graph's top edge and its
// direction under that. A summary box in size and make.
HeaderGroup {
    id: box

    property alias text: line.text
    property alias readValues: readGraph.samples
    property alias writeValues: writeGraph.samples
    property alias readScaleText: readGraph.scaleText
    property alias writeScaleText: writeGraph.scaleText
    property alias readPeaks: readGraph.peaks
    property alias writePeaks: writeGraph.peaks
    // The time of both graphs' values and the monitor's clock, as
    // BarGraph's.
    property list<real> times
    property real now: 0
    // The span the graphs cover, as BarGraph's.
    property int span: 0
    // The size of the line's font, and its lines, as the summary boxes
    // have them.
    property int pixelSize: 11
    readonly property alias lineCount: line.lineCount
    property int lines: 1
    // Whether the graphs' tooltips and descriptions give bits per second.
    property bool bitsPerSecond: false

    // The room beside the graphs for their scales and names: 80 beside
    // scales of 10 pixels, where the widest ("1023.99 MiB/s") just fits,
    // and as much more as a larger font makes them. The graphs keep their
    // width.
    readonly property real sideRoom: Math.round(80 * readGraph.scaleFont.pixelSize / 10)

    width: 260 + sideRoom
    frameHeight: 150

    // A graph with its scale and its name to the right of it.
    component RateGraph: Item {
        id: rateGraph

        property alias samples: graph.samples
        property alias peaks: graph.peaks
        property alias span: graph.span
        property alias times: graph.times
        property alias now: graph.now
        property alias scaleText: scale.text
        property alias name: graph.name
        property alias direction: graph.direction
        property alias bitsPerSecond: graph.bitsPerSecond
        property alias label: label.text
        property alias lineEdges: graph.lineEdges
        readonly property font scaleFont: Qt.font({
            family: Theme.font.family,
            pixelSize: Theme.size(10)
        })

        height: 68

        BarGraph {
            id: graph

            objectName: "graph"
            width: 260
            height: parent.height
            color: Theme.indigo
            lineColor: Theme.gray
        }
        Text {
            id: scale

            objectName: "scale"
            anchors.left: graph.right
            anchors.leftMargin: 6
            anchors.top: graph.top
            textFormat: Text.PlainText
            font: rateGraph.scaleFont
            color: Theme.secondaryText
        }
        Text {
            id: label

            objectName: "name"
            anchors.left: graph.right
            anchors.leftMargin: 6
            anchors.top: scale.bottom
            textFormat: Text.PlainText
            font: rateGraph.scaleFont
            color: Theme.secondaryText
            Accessible.ignored: true
        }
    }

    Column {
        spacing: 4

        Caption {
            id: line

            objectName: "text"
            width: 340
            color: Theme.palette.windowText
            font: FixedFont.sized(box.pixelSize)
            wrapAt: "  "
            minimumLineCount: box.lines
            shrinkToFit: true
            minimumPixelSize: 7
        }
        RateGraph {
            id: readGraph

            objectName: "readGraph"
            width: box.width
            span: box.span
            times: box.times
            now: box.now
            name: "Disk read"
            direction: "read"
            bitsPerSecond: box.bitsPerSecond
            label: "Read"
            // The box's outline runs behind the graph's left side.
            lineEdges: Qt.LeftEdge
        }
        RateGraph {
            id: writeGraph

            objectName: "writeGraph"
            width: box.width
            span: box.span
            times: box.times
            now: box.now
            name: "Disk write"
            direction: "write"
            bitsPerSecond: box.bitsPerSecond
            label: "Write"
            lineEdges: Qt.LeftEdge | Qt.BottomEdge
        }
    }
}
