// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The disks' read and write rates: the line of figures over two graphs of
// half the summary boxes' height, read above write, each scaled to its own
// largest bar with that bar's value beside the graph's top edge and its
// direction under that. A summary box in size and make.
SectionBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property DiskActivitySection section: DiskActivitySection {
        view: box.view
    }
    // Who read and wrote the most at each bar.
    readonly property GroupTopsText tops: GroupTopsText {
        view: box.view
    }
    // The monitor's clock, as BarGraph's.
    property real now: 0
    // Whether the graphs' tooltips and descriptions give bits per second.
    property bool bitsPerSecond: false

    // The room beside the graphs for their scales and names: 80 beside
    // scales of 10 pixels, where the widest ("1023.99 MiB/s") just fits,
    // and as much more as a larger font makes them. The graphs keep their
    // width.
    readonly property real sideRoom: Math.round(Theme.sideRoom * Theme.noteFont.pixelSize / 10)

    title: "Disk Activity"
    text: section.text
    reason: section.reasonText
    naturalWidth: Theme.sideGraphWidth + sideRoom

    // A rate's graph, with its scale and its name beside it.
    component RateGraph: SideGraph {
        property alias scaleText: scale.text
        property alias label: label.text

        graphWidth: Theme.sideGraphWidth
        height: Theme.rateGraphHeight
        color: Theme.indigo

        GraphNote {
            id: scale

            objectName: "scale"
        }
        GraphNote {
            id: label

            objectName: "name"
            Accessible.ignored: true
        }
    }

    RateGraph {
        id: readGraph

        objectName: "readGraph"
        tipRoom: box.aboveGraphs
        width: box.width
        samples: box.section.readValues
        peaks: box.section.readPeaks
        scaleText: box.section.readScaleText
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "Disk read"
        direction: "read"
        topsOf: (age, time) => box.tops.at(GroupTopsText.DiskRead, age, time)
        bitsPerSecond: box.bitsPerSecond
        label: "Read"
        // The box's outline runs behind the graph's left side.
        lineEdges: Qt.LeftEdge
    }
    RateGraph {
        id: writeGraph

        objectName: "writeGraph"
        width: box.width
        samples: box.section.writeValues
        peaks: box.section.writePeaks
        scaleText: box.section.writeScaleText
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "Disk write"
        direction: "write"
        topsOf: (age, time) => box.tops.at(GroupTopsText.DiskWrite, age, time)
        bitsPerSecond: box.bitsPerSecond
        label: "Write"
        lineEdges: Qt.LeftEdge | Qt.BottomEdge
    }
}
