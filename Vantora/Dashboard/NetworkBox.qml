import QtQuick
import Vantora

// The network section: the download and upload totals, each over a graph
// that scales to its own largest bar.
HeaderGroup {
    id: box

    property alias downloadText: downloadLine.text
    property alias uploadText: uploadLine.text
    property alias downloadValues: downloadGraph.samples
    property alias uploadValues: uploadGraph.samples
    // The width of both graphs.
    property real graphWidth

    title: "Network Traffic"
    // Grown to hold its content: at 185 the box would cover the
    // per-processor box and run out of the scroll area.
    frameHeight: Math.max(185, naturalHeight)

    component NetworkGraph: Item {
        property alias samples: graph.samples
        property alias lineEdges: graph.lineEdges

        height: 10 + graph.height

        BarGraph {
            id: graph

            objectName: "graph"
            y: 10
            width: parent.width
            height: 80
            color: Theme.blue
            // The box's outline runs behind the left side.
            lineColor: Theme.gray
            lineEdges: Qt.LeftEdge
        }
    }

    Column {
        spacing: 6

        Caption {
            id: downloadLine

            objectName: "downloadText"
            color: Theme.palette.windowText
        }
        NetworkGraph {
            id: downloadGraph

            objectName: "downloadGraph"
            width: box.graphWidth
        }
        Caption {
            id: uploadLine

            objectName: "uploadText"
            color: Theme.palette.windowText
        }
        NetworkGraph {
            id: uploadGraph

            objectName: "uploadGraph"
            width: box.graphWidth
            // The box's bottom outline runs behind this graph's bottom.
            lineEdges: Qt.LeftEdge | Qt.BottomEdge
        }
    }
}
