// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// How long tasks had to wait for the processors, for memory and for the
// disks: the line of figures over three graphs of a third of the summary
// boxes' height each, with each one's top value and name beside its top
// edge, as the rate graphs have theirs. A graph's top is 100% once a share
// reaches it, else the span's largest share, at least 10%: the usual few
// percent would draw as nothing on a full scale. A summary box in size and
// make.
SectionBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property PressureSection section: PressureSection {
        view: box.view
    }
    // Whose tasks waited the most at each bar.
    readonly property GroupTopsText tops: GroupTopsText {
        view: box.view
    }
    // The monitor's clock, as BarGraph's.
    property real now: 0

    // Whether a graph's scale and name stand side by side beside its top
    // edge: at a font so large that one above the other they would reach
    // past the graph's bottom.
    readonly property bool notesSideBySide: 2 * noteMetrics.height > Theme.shareGraphHeight
    // The room beside the graphs for their scales and names: 80, or what
    // the widest takes at a larger font. The graphs keep their width.
    readonly property real sideRoom: Math.max(Theme.sideRoom, Theme.noteGap + Math.ceil(
                                                  notesSideBySide ? widestScale.advanceWidth + Theme.noteGap
                                                                    + widestName.advanceWidth
                                                                  : Math.max(widestScale.advanceWidth,
                                                                             widestName.advanceWidth)))

    title: "Pressure"
    text: section.text
    reason: section.reasonText
    naturalWidth: Theme.sideGraphWidth + sideRoom

    FontMetrics {
        id: noteMetrics

        font: Theme.noteFont
    }
    TextMetrics {
        id: widestName

        font: Theme.noteFont
        text: "Memory"
    }
    TextMetrics {
        id: widestScale

        font: Theme.noteFont
        text: "100%"
    }

    // A pressure's graph, with its scale and its name beside it.
    component ShareGraph: SideGraph {
        id: share

        property alias label: label.text
        // The share that the graph's top stands for, a percentage.
        property real scaleTop: 100
        // The box's notesSideBySide.
        property bool notesSideBySide: false

        // As wide as the other side graphs in the row.
        graphWidth: Theme.sideGraphWidth
        height: Theme.shareGraphHeight
        fixedMax: scaleTop
        color: Theme.brown

        Grid {
            columns: share.notesSideBySide ? 2 : 1
            columnSpacing: Theme.noteGap

            GraphNote {
                objectName: "scale"
                text: Math.round(share.scaleTop) + "%"
            }
            GraphNote {
                id: label

                objectName: "name"
                Accessible.ignored: true
            }
        }
    }

    ShareGraph {
        id: cpuGraph

        objectName: "cpuPressureGraph"
        tipRoom: box.aboveGraphs
        width: box.width
        samples: box.section.cpuValues
        peaks: box.section.cpuPeaks
        scaleTop: box.section.cpuTop
        notesSideBySide: box.notesSideBySide
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "CPU pressure"
        topsOf: (age, time) => box.tops.at(GroupTopsText.CpuPressure, age, time)
        label: "CPU"
        lineEdges: Qt.LeftEdge
    }
    ShareGraph {
        id: memoryGraph

        objectName: "memoryPressureGraph"
        width: box.width
        samples: box.section.memoryValues
        peaks: box.section.memoryPeaks
        scaleTop: box.section.memoryTop
        notesSideBySide: box.notesSideBySide
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "Memory pressure"
        topsOf: (age, time) => box.tops.at(GroupTopsText.MemoryPressure, age, time)
        label: "Memory"
        lineEdges: Qt.LeftEdge
    }
    ShareGraph {
        id: ioGraph

        objectName: "ioPressureGraph"
        width: box.width
        samples: box.section.ioValues
        peaks: box.section.ioPeaks
        scaleTop: box.section.ioTop
        notesSideBySide: box.notesSideBySide
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "I/O pressure"
        topsOf: (age, time) => box.tops.at(GroupTopsText.IoPressure, age, time)
        label: "I/O"
        lineEdges: Qt.LeftEdge | Qt.BottomEdge
    }
}
