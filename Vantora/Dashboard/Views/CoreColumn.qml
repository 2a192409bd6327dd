// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vantora

// One processor's column in the strip: its label over its 0-100 graph. The
// graph is the column's one Tab stop and what a screen reader reads of it:
// "Processor 3: 47.50%, 3600 MHz" ("Processor 13: offline"), then, on request, its
// history. An offline processor's history is drawn in a neutral gray.
Item {
    id: column

    required property int index
    // The processors' rows; this column shows row `index`, processor
    // `index`. Its label and values go from the model straight into the
    // label and the graph (ProcessorRow), with nothing in QML between.
    property ProcessorListModel processors
    readonly property int number: index
    readonly property bool online: feed.online
    // The span the values cover, as BarGraph's.
    property int span: 0
    // The monitor's clock, as BarGraph's `now`.
    property real now: 0
    // The processor's clock, NaN where none is known: in the label's
    // tooltip and after the figure a screen reader reads.
    property real megahertz: NaN
    readonly property string clockText: isNaN(megahertz) ? ""
                                                         : Math.round(megahertz) + " MHz"

    property real graphWidth: 120
    // The label's width: the graph's, or more when the label needs it; the
    // graph is then centred under it.
    property real labelWidth: graphWidth
    property font labelFont
    property real labelHeight: 16
    // The room above the column that its tooltip leaves clear too: the
    // title row of the box that holds the strip.
    property real headRoom: 0
    readonly property alias graph: graph

    // Tab or Shift+Tab asked for processor `row`.
    signal focusWanted(int row)
    // Tab past the last processor, or Shift+Tab before the first.
    signal leaving(bool forward)
    // The graph took the focus.
    signal focused

    ProcessorRow {
        id: feed

        model: column.processors
        row: column.index
        label: labelLine
        bars: graph.painter
    }

    FigureLabel {
        id: labelLine

        objectName: "label"
        x: Theme.corePadding
        y: Theme.corePadding
        width: Math.max(column.graphWidth, column.labelWidth)
        height: column.labelHeight
        horizontalAlignment: Qt.AlignHCenter
        elide: Qt.ElideRight
        font: column.labelFont
        color: Theme.palette.windowText
        // The graph's name says the same.
        Accessible.ignored: true

        ToolTip.visible: clockPointer.hovered && column.clockText !== ""
        ToolTip.text: "Processor " + column.number + ": " + column.clockText
        ToolTip.delay: 500

        HoverHandler {
            id: clockPointer

            enabled: column.clockText !== ""
        }
    }
    BarGraph {
        id: graph

        objectName: "graph"
        x: Theme.corePadding + Math.max(0, column.labelWidth - column.graphWidth) / 2
        y: Theme.corePadding + column.labelHeight + Theme.coreLabelGap
        width: column.graphWidth
        height: column.graphWidth
        // The tooltip stands above the processor's label and the box's
        // title row.
        tipRoom: Theme.corePadding + column.labelHeight + Theme.coreLabelGap + column.headRoom
        peaks: feed.peaks
        timesOf: () => feed.times
        now: column.now
        span: column.span
        fixedMax: 100
        color: column.online ? Theme.purple : Theme.gray
        name: "Processor " + column.number + (column.online ? "" : ", offline")
        // "Processor 3: 47.50%": the description gives the rest.
        nameSaysNow: AccessibilityState.active
        // The strip moves the focus from processor to processor itself:
        // most of them have no column until they scroll into view.
        activeFocusOnTab: false
        Accessible.name: AccessibilityState.active
                         ? (column.online
                            ? FigureText.processorName(column.number,
                                                       graph.samples.length > 0
                                                       ? graph.samples[graph.samples.length - 1] : 0)
                              + (column.clockText !== "" ? ", " + column.clockText : "")
                            : FigureText.offlineProcessorName(column.number))
                         : name
        Keys.onTabPressed: event => {
            if (column.index + 1 < column.ListView.view.count)
                column.focusWanted(column.index + 1);
            else
                column.leaving(true);
        }
        Keys.onBacktabPressed: event => {
            if (column.index > 0)
                column.focusWanted(column.index - 1);
            else
                column.leaving(false);
        }
        Keys.onPressed: event => {
            if ((event.modifiers & Qt.ControlModifier) === 0)
                return;
            if (event.key === Qt.Key_Home)
                column.focusWanted(0);
            else if (event.key === Qt.Key_End)
                column.focusWanted(column.ListView.view.count - 1);
            else
                return;
            event.accepted = true;
        }
        onActiveFocusChanged: {
            if (activeFocus)
                column.focused();
        }
    }
}
