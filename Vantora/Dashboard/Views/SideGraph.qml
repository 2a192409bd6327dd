// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// A graph with notes beside its trailing top corner, clear of the bars,
// one under another: the GraphNotes declared inside it (its scale, its
// name). The graph takes the item's height less graphTop, and graphWidth
// of its width; the rest is the notes' room.
Item {
    id: side

    property alias samples: graph.samples
    property alias peaks: graph.peaks
    // Each value's time and the monitor's clock, as BarGraph's.
    property alias timesOf: graph.timesOf
    property alias now: graph.now
    // The span the values cover, as BarGraph's.
    property alias span: graph.span
    property alias fixedMax: graph.fixedMax
    property alias color: graph.color
    property alias name: graph.name
    property alias direction: graph.direction
    property alias readSeconds: graph.readSeconds
    property alias tipRoom: graph.tipRoom
    property alias topsOf: graph.topsOf
    property alias bitsPerSecond: graph.bitsPerSecond
    // What the graph says while there is nothing to read, as BarGraph's.
    property alias absentText: graph.absentText
    // The section's outline where it runs behind the graph's edges.
    property alias lineEdges: graph.lineEdges
    property real graphWidth: width
    // The room above the graph.
    property real graphTop: 0
    default property alias notes: noteColumn.data

    BarGraph {
        id: graph

        objectName: "graph"
        y: side.graphTop
        width: side.graphWidth
        height: side.height - side.graphTop
        lineColor: Theme.gray
    }
    Column {
        id: noteColumn

        anchors.left: graph.right
        anchors.leftMargin: Theme.noteGap
        anchors.top: graph.top
    }
}
