// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // The time of the graphs' values and the monitor's clock, as
    // BarGraph's.
    property var timesOf: null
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
    // Grown to hold its content: at its least height the box would cover
    // the per-processor box and run out of the scroll area.
    frameHeight: Math.max(Theme.networkFrameHeight, naturalHeight)

    // A rate's graph, with its scale beside its top edge.
    component NetworkGraph: SideGraph {
        property alias scaleText: scale.text

        graphTop: Theme.networkGraphTop
        height: Theme.networkGraphTop + Theme.networkGraphHeight
        color: Theme.blue
        // The box's outline runs behind the left side.
        lineEdges: Qt.LeftEdge

        GraphNote {
            id: scale

            objectName: "scale"
        }
    }

    Column {
        spacing: Theme.networkSpacing

        Caption {
            id: downloadLine

            objectName: "downloadText"
            color: Theme.palette.windowText
        }
        NetworkGraph {
            id: downloadGraph

            objectName: "downloadGraph"
            // Its tooltip stands above the box, clear of its title and line.
            tipRoom: box.headHeight + Theme.networkGraphTop + downloadLine.height + Theme.networkSpacing
            span: box.span
            timesOf: box.timesOf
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
            tipRoom: Theme.networkGraphTop + uploadLine.height + Theme.networkSpacing
            span: box.span
            timesOf: box.timesOf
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

    TitleButton {
        objectName: "interfaceButton"
        box: box
        visible: box.interfaceChoice !== null
        text: (box.interfaceChoice ? box.interfaceChoice.summary : "") + "  \u25BE"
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
    }
}
