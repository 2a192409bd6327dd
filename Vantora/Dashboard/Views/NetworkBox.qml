pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// The network section: the download and upload totals, each over a graph
// that scales to its own largest bar, with that bar's value beside the
// graph's top edge. A menu button at the title row's trailing end picks
// the interfaces that the totals count.
HeaderGroup {
    id: box

    property alias downloadText: downloadLine.text
    property alias uploadText: uploadLine.text
    property alias downloadValues: downloadGraph.samples
    property alias uploadValues: uploadGraph.samples
    property alias downloadPeaks: downloadGraph.peaks
    property alias uploadPeaks: uploadGraph.peaks
    // The time of both graphs' values and the monitor's clock, as
    // BarGraph's.
    property list<real> times
    property real now: 0
    // The span the graphs cover, as BarGraph's.
    property int span: 0
    // The value of each graph's top edge, as text.
    property alias downloadScaleText: downloadGraph.scaleText
    property alias uploadScaleText: uploadGraph.scaleText
    // The choice of the interfaces counted; no menu without one.
    property InterfaceChoice interfaceChoice
    // The width of both graphs.
    property real graphWidth
    // How long the monitor has been reading, in seconds, up to a graph's
    // span.
    property int readSeconds: 0
    // Whether the graphs' tooltips and descriptions give bits per second.
    property bool bitsPerSecond: false

    title: "Network Traffic"
    // Grown to hold its content: at 185 the box would cover the
    // per-processor box and run out of the scroll area.
    frameHeight: Math.max(185, naturalHeight)

    component NetworkGraph: Item {
        property alias samples: graph.samples
        property alias peaks: graph.peaks
        property alias span: graph.span
        property alias times: graph.times
        property alias now: graph.now
        property alias lineEdges: graph.lineEdges
        property alias scaleText: scale.text
        property alias name: graph.name
        property alias direction: graph.direction
        property alias readSeconds: graph.readSeconds
        property alias bitsPerSecond: graph.bitsPerSecond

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
        // Beside the graph's trailing top corner, clear of the bars.
        Text {
            id: scale

            objectName: "scale"
            anchors.left: graph.right
            anchors.leftMargin: 6
            anchors.top: graph.top
            textFormat: Text.PlainText
            font.family: Theme.font.family
            font.pixelSize: Theme.size(10)
            color: Theme.secondaryText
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
            span: box.span
            times: box.times
            now: box.now
            width: box.graphWidth
            name: "Download"
            direction: "download"
            readSeconds: box.readSeconds
            bitsPerSecond: box.bitsPerSecond
        }
        Caption {
            id: uploadLine

            objectName: "uploadText"
            color: Theme.palette.windowText
        }
        NetworkGraph {
            id: uploadGraph

            objectName: "uploadGraph"
            span: box.span
            times: box.times
            now: box.now
            width: box.graphWidth
            name: "Upload"
            direction: "upload"
            readSeconds: box.readSeconds
            bitsPerSecond: box.bitsPerSecond
            // The box's bottom outline runs behind this graph's bottom.
            lineEdges: Qt.LeftEdge | Qt.BottomEdge
        }
    }

    // On the title row, at its trailing end.
    titleTools: MenuButton {
        id: chooser

        objectName: "interfaceButton"
        visible: box.interfaceChoice !== null
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: (box.interfaceChoice ? box.interfaceChoice.summary : "") + "  \u25BE"
        // Clear of the title, whatever the length of a chosen name.
        maximumWidth: Math.max(60, box.width - 16 - 16 - titleLine.advanceWidth(box.title))
        Accessible.name: "Interfaces counted: " + (box.interfaceChoice ? box.interfaceChoice.summary : "")
        menu: ChoiceMenu {
            objectName: "interfaceMenu"
            title: "Interfaces counted"
            fixedTexts: ["All interfaces", box.interfaceChoice ? box.interfaceChoice.physicalText : ""]
            names: box.interfaceChoice ? box.interfaceChoice.entryNames : []
            texts: box.interfaceChoice ? box.interfaceChoice.entryTexts : []
            currentFixed: {
                if (!box.interfaceChoice)
                    return -1;
                switch (box.interfaceChoice.kind) {
                case InterfaceChoice.AllInterfaces:
                    return 0;
                case InterfaceChoice.PhysicalInterfaces:
                    return 1;
                default:
                    return -1;
                }
            }
            currentName: box.interfaceChoice ? box.interfaceChoice.interfaceName : ""
            onFixedPicked: index => {
                if (index === 0)
                    box.interfaceChoice.chooseAll();
                else
                    box.interfaceChoice.choosePhysical();
            }
            onNamePicked: name => box.interfaceChoice.chooseInterface(name)
        }

        FontMetrics {
            id: titleLine

            font.family: Theme.font.family
            font.pixelSize: Theme.size(13)
            font.bold: true
        }
    }
}
