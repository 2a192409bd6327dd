// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// A box of figures: under its title, a line of figures and, under that,
// the graphs declared inside it. Placed in a BoxRow, it takes the row's
// size for the line, as many lines as the row's longest needs, and the
// row's span for its graphs.
HeaderGroup {
    id: box

    property alias text: line.text
    // Why the line reads "Not available", as Caption's reason.
    property alias reason: line.reason
    // What a screen reader reads before the line (see Caption).
    property alias spokenPrefix: line.spokenPrefix
    // How many lines the line takes when wrapped.
    readonly property alias lineCount: line.lineCount
    // The room the line takes above the box's graphs, which their tooltips
    // leave clear.
    readonly property real lineRoom: line.height + figures.spacing
    // From the outlined box's top edge to its first graph's: the title row
    // and the line, which the graphs' tooltips leave clear, standing above
    // the box.
    readonly property real aboveGraphs: headHeight + lineRoom
    // The row that holds the box; null outside one.
    readonly property BoxRow row: parent as BoxRow
    // The span the graphs cover, as BarGraph's.
    readonly property int span: row ? row.span : 0
    // The width the box needs: the summary boxes', or that of graphs with
    // notes beside them, which grow with the desktop's font.
    property real naturalWidth: Theme.boxWidth
    default property alias graphs: figures.data

    // The width of the column the box stands in, shared with the boxes
    // above and below it, so that the rows line up at every font size.
    width: row && row.columnWidth > 0 ? row.columnWidth : naturalWidth
    frameHeight: Theme.boxFrameHeight

    // The focus coming into the box, a screen reader is told that its line
    // shows (FigureLabel.tellShown), so that it reads it with the section.
    Connections {
        target: AccessibilityState.active ? box.Window.window : null

        function onActiveFocusItemChanged() {
            let on = box.Window.activeFocusItem;
            while (on && on !== box)
                on = on.parent;
            if (on)
                line.tellShown();
        }
    }

    Column {
        id: figures

        spacing: Theme.innerSpacing

        Caption {
            id: line

            objectName: "text"
            width: box.width
            color: box.alert === "" ? Theme.palette.windowText : Theme.alert
            font: FixedFont.sized(box.row ? box.row.pixelSize : 11)
            // Should the line run past the box at that size, it wraps
            // between its fields, and shrinks only when a field alone is
            // too wide.
            wrapAt: "  "
            minimumLineCount: box.row ? box.row.lines : 1
            shrinkToFit: true
            minimumPixelSize: 7
        }
    }
}
