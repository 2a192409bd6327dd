// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// The apps and services on top: five rows, each the group's icon (where
// its desktop file names one the theme has) and name, its share of the
// machine's processors, its memory and its disk rate, and a small graph of
// its CPU share at the last 30 passes, ordered by the column picked from
// the title's menu. The same height as the other boxes of its row; for a
// machine that keeps no groups, the box is not there.
SectionBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property GroupsSection section: GroupsSection {
        view: box.view
        // A process scan only while someone can see its results.
        watched: box.visible && box.Window.visibility !== Window.Hidden
                  && box.Window.visibility !== Window.Minimized
    }
    // The monitor's clock, as BarGraph's.
    property real now: 0

    readonly property real rowHeight: Math.max(Math.ceil((3 * Theme.shareGraphHeight + 2 * figures.spacing) / 5),
                                               Math.ceil(rowMetrics.height) + 4)
    readonly property real iconSize: Math.min(16, rowHeight - 4)
    readonly property real cpuWidth: Math.ceil(cpuMetrics.advanceWidth)
    readonly property real memoryWidth: Math.ceil(memoryMetrics.advanceWidth)
    readonly property real ioWidth: Math.ceil(ioMetrics.advanceWidth)
    readonly property real graphWidth: 48

    title: "Apps and Services"
    text: section.text
    reason: section.reasonText
    visible: section.shown
    naturalWidth: Theme.sideGraphWidth + Theme.sideRoom

    FontMetrics {
        id: rowMetrics

        font: Theme.font
    }
    TextMetrics {
        id: cpuMetrics

        font: Theme.font
        text: "100%"
    }
    TextMetrics {
        id: memoryMetrics

        font: Theme.font
        text: "999.99 MiB"
    }
    TextMetrics {
        id: ioMetrics

        font: Theme.font
        text: "999.99 KiB/s"
    }

    NamedChoiceButton {
        objectName: "groupsOrderButton"
        box: box
        choice: box.section.choice
        label: "Ordered by"
    }

    Column {
        id: figures

        objectName: "groupRows"
        width: box.width
        spacing: 2

        // A row for each of the five places, made as the places fill and
        // then kept, each showing the row of its place: a row keeps its
        // items, and the focus, as the figures change.
        Repeater {
            model: Math.min(5, box.section.rows.length)

            Item {
                id: row

                required property int index
                readonly property var modelData: index < box.section.rows.length
                                                 ? box.section.rows[index]
                                                 : ({ name: "", iconName: "", cpuText: "", memoryText: "",
                                                        ioText: "", spoken: "", cpuValues: [], cpuTop: 10 })

                objectName: "groupRow" + index
                visible: index < box.section.rows.length
                width: figures.width
                height: box.rowHeight - figures.spacing

                ThemeIcon {
                    id: icon

                    name: row.modelData.iconName
                    width: box.iconSize
                    height: box.iconSize
                    anchors.verticalCenter: parent.verticalCenter
                    visible: found
                }
                Text {
                    objectName: "name"
                    anchors.left: parent.left
                    anchors.leftMargin: box.iconSize + 4
                    anchors.right: cpu.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font
                    color: Theme.palette.windowText
                    Accessible.ignored: true
                }
                Text {
                    id: cpu

                    objectName: "cpu"
                    anchors.right: memory.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: box.cpuWidth
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.cpuText
                    textFormat: Text.PlainText
                    font: Theme.font
                    color: Theme.palette.windowText
                    Accessible.ignored: true
                }
                Text {
                    id: memory

                    objectName: "memory"
                    anchors.right: io.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: box.memoryWidth
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.memoryText
                    textFormat: Text.PlainText
                    font: Theme.font
                    color: Theme.palette.windowText
                    Accessible.ignored: true
                }
                Text {
                    id: io

                    objectName: "io"
                    anchors.right: graph.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: box.ioWidth
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.ioText
                    textFormat: Text.PlainText
                    font: Theme.font
                    color: Theme.palette.windowText
                    Accessible.ignored: true
                }
                BarGraph {
                    id: graph

                    objectName: "graph"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.innerSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    width: box.graphWidth
                    height: parent.height - 2
                    samples: row.modelData.cpuValues
                    fixedMax: row.modelData.cpuTop
                    color: Theme.green
                    lineColor: Theme.gray
                    now: box.now
                    // Read as the row: "Firefox, CPU 38%, memory 1.2 GiB,
                    // disk 3 MiB/s", then the graph's figures.
                    name: row.modelData.spoken
                }
            }
        }
    }
}
