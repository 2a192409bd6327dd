pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// How long tasks had to wait for the processors, for memory and for the
// disks: the line of figures over three 0-100 graphs of a third of the
// summary boxes' height each, named beside their top edges. A summary box
// in size and make.
HeaderGroup {
    id: box

    property alias text: line.text
    property alias cpuValues: cpuGraph.samples
    property alias memoryValues: memoryGraph.samples
    property alias ioValues: ioGraph.samples
    property alias cpuPeaks: cpuGraph.peaks
    property alias memoryPeaks: memoryGraph.peaks
    property alias ioPeaks: ioGraph.peaks
    // The time of the three graphs' values and the monitor's clock, as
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

    // The room beside the graphs for their names: 80, or what the widest
    // takes at a larger font. The graphs keep their width.
    readonly property real sideRoom: Math.max(80, Math.ceil(widestName.advanceWidth) + 6)

    width: 260 + sideRoom
    frameHeight: 150

    TextMetrics {
        id: widestName

        font: cpuGraph.nameFont
        text: "Memory"
    }

    component ShareGraph: Item {
        id: shareGraph

        property alias samples: graph.samples
        property alias peaks: graph.peaks
        property alias span: graph.span
        property alias times: graph.times
        property alias now: graph.now
        property alias name: graph.name
        property alias label: label.text
        property alias lineEdges: graph.lineEdges
        readonly property font nameFont: Qt.font({
            family: Theme.font.family,
            pixelSize: Theme.size(10)
        })

        height: 44

        BarGraph {
            id: graph

            objectName: "graph"
            // As wide as the disk activity's graphs, beside it.
            width: 260
            height: parent.height
            fixedMax: 100
            color: Theme.brown
            lineColor: Theme.gray
        }
        Text {
            id: label

            objectName: "name"
            anchors.left: graph.right
            anchors.leftMargin: 6
            anchors.top: graph.top
            textFormat: Text.PlainText
            font: shareGraph.nameFont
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
        ShareGraph {
            id: cpuGraph

            objectName: "cpuPressureGraph"
            width: box.width
            span: box.span
            times: box.times
            now: box.now
            name: "CPU pressure"
            label: "CPU"
            lineEdges: Qt.LeftEdge
        }
        ShareGraph {
            id: memoryGraph

            objectName: "memoryPressureGraph"
            width: box.width
            span: box.span
            times: box.times
            now: box.now
            name: "Memory pressure"
            label: "Memory"
            lineEdges: Qt.LeftEdge
        }
        ShareGraph {
            id: ioGraph

            objectName: "ioPressureGraph"
            width: box.width
            span: box.span
            times: box.times
            now: box.now
            name: "I/O pressure"
            label: "I/O"
            lineEdges: Qt.LeftEdge | Qt.BottomEdge
        }
    }
}
