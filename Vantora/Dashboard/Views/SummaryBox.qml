// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// One of the summary boxes: a line of figures over a 0-100 graph, with its
// scale, "100%", beside the graph's top trailing corner as the second
// row's graphs have theirs.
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
    // 100 unless told: NaN scales the graph to its largest bar. A graph of
    // a measure names its unit in its direction ("unit:°C", FigureText).
    property alias fixedMax: graph.fixedMax
    property alias direction: graph.direction
    // Who was on top at each bar, as BarGraph's.
    property alias topsOf: graph.topsOf

    SideGraph {
        id: graph

        width: box.width
        graphWidth: Theme.sideGraphWidth
        height: Theme.summaryGraphHeight
        fixedMax: 100
        span: box.span
        name: box.title
        // The box's outline runs behind its leading side and its bottom.
        tipRoom: box.aboveGraphs
        lineEdges: Qt.LeftEdge | Qt.BottomEdge

        GraphNote {
            objectName: "scale"
            text: "100%"
        }
    }
}
