// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// One column per processor, its label over its 0-100 graph, in a strip
// that scrolls sideways when it is wider than the view: a scroll bar under
// it then, in room the strip grows by to keep it off the columns.
//
// Only the columns in view are made (a list view over the processors,
// kept at the strip's scroll position), so a pass costs the columns that
// show, not every processor.
//
// The wheel follows the desktop's rule: turned up or down it scrolls the
// page, and the strip only when the page cannot scroll up or down; turned
// sideways, or with Shift, it scrolls the strip, until an end, where it
// goes on to whatever holds the strip. Each processor is one Tab stop:
// Tab and Shift+Tab step from processor to processor (entering the strip
// at the first or the last), Ctrl+Home and Ctrl+End go to the first and the
// last, and the strip scrolls to the processor that has the focus.
//
// While a screen reader listens, every processor is in its reach, on screen
// or scrolled away: each processor without a column has a light stand-in,
// an empty item in the column's place named by the processor's number
// ("Processor 9"), which brings the column into view and gives it the
// focus when a screen reader focuses it; the column then reads its value.
// The stand-ins' names stay as they are: a value in them would tell a
// screen reader of a change for every processor every second, a thousand
// a second on a large machine, which Orca cannot keep up with. With no
// screen reader there are none.
Flickable {
    id: strip

    // The processors' rows (number, label, values, peaks), as
    // ProcessorListModel gives them. The list view and the stand-ins count
    // the processors and nothing more: a column reads its own row.
    property ProcessorListModel model
    // The span the values cover, as BarGraph's.
    property int span: 0
    // The monitor's clock, as BarGraph's `now`.
    property real now: 0
    // The room above the strip, in the box that holds it (its title row),
    // that the processors' tooltips leave clear.
    property real headRoom: 0
    // Each processor's clock in MHz by its number, NaN where none is known;
    // empty where the system does not give it.
    property list<real> megahertz
    // Whether the page that holds the strip scrolls up and down, which
    // then takes the up and down turns of the wheel.
    property bool pageScrolls: false
    // The width and height of each processor's graph.
    property real coreWidth: Theme.coreWidth
    // How far the graphs may shrink when that shows every column without
    // scrolling (15 of them in a 1920-wide window).
    property real smallestCoreWidth: Theme.smallestCoreWidth
    // The graphs' size as drawn: coreWidth, or less, down to
    // smallestCoreWidth, when that makes every column fit.
    readonly property real shownCoreWidth: {
        const fitting = columns.count > 0 ? Math.floor((width - endsRoom) / columns.count) - columnRoom
                                          : coreWidth;
        return fitting < coreWidth && fitting >= Math.max(smallestCoreWidth, labelWidth)
               ? fitting : coreWidth;
    }
    // The widest a processor's label can be, in the desktop's font size:
    // the last processor's at 100% or offline, with a pixel either side
    // for the glyphs that reach past their advance.
    readonly property real labelWidth: Math.ceil(Math.max(busiestLabel.advanceWidth,
                                                          offlineLabel.advanceWidth)) + 2
    // Each column is as wide as its graph, or as its label when a large
    // font makes that wider: the graph keeps its size, centred under it.
    readonly property real columnWidth: Math.max(shownCoreWidth, labelWidth)
    // What a column takes beside its graph or label: its padding and the
    // spacing to the next; and what the strip takes at its ends beyond the
    // columns (its padding, less the spacing after the last column).
    readonly property real columnRoom: Theme.coreSpacing + 2 * Theme.corePadding
    readonly property real endsRoom: 2 * Theme.stripPadding - Theme.coreSpacing
    // From one column's left edge to the next one's.
    readonly property real pitch: columnWidth + columnRoom
    // Whether the columns are wider than the strip.
    readonly property bool overflows: contentWidth > width
    // The width that shows every column at coreWidth, and at
    // smallestCoreWidth.
    readonly property real fullWidth: columnsWidth(coreWidth)
    readonly property real compactWidth: columnsWidth(smallestCoreWidth)
    // The height of the scroll bar, and the room it takes now.
    readonly property real scrollBarHeight: sideBar.implicitHeight
    readonly property real barRoom: overflows ? scrollBarHeight : 0
    // Where the graphs' top edges lie, from the strip's top.
    readonly property real graphTop: Theme.corePadding + labelMetrics.height + Theme.coreLabelGap
    readonly property real columnHeight: Theme.corePadding + labelMetrics.height + Theme.coreLabelGap
                                         + shownCoreWidth + Theme.corePadding

    height: columnHeight + barRoom
    contentWidth: columnsWidth(shownCoreWidth)
    contentHeight: columnHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollBar.horizontal: ScrollBar {
        id: sideBar

        objectName: "coreScrollBar"
        policy: strip.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: "Processors"
    }

    function columnsWidth(graphWidth: real): real {
        return columns.count > 0 ? endsRoom + columns.count * (Math.max(graphWidth, labelWidth) + columnRoom)
                                 : 2 * Theme.stripPadding;
    }

    // How many columns are made now for each processor's row, and a count
    // of the changes to it, for the stand-ins' bindings to follow.
    property var madeColumns: ({})
    property int madeChanges: 0

    function columnMade(row: int, made: bool) {
        madeColumns[row] = (madeColumns[row] ?? 0) + (made ? 1 : -1);
        ++madeChanges;
    }
    function hasColumn(row: int): bool {
        return (madeColumns[row] ?? 0) > 0;
    }

    // Scrolls so that the whole of x..x+w shows.
    function reveal(x: real, w: real) {
        const last = Math.max(0, contentWidth - width);
        if (x < contentX)
            contentX = Math.max(0, x);
        else if (x + w > contentX + width)
            contentX = Math.min(last, x + w - width);
    }

    // Scrolls processor `row`'s column into view, with the strip's padding
    // at the ends.
    function revealColumn(row: int) {
        const left = row === 0 ? 0 : Theme.stripPadding + row * pitch;
        const right = row === columns.count - 1 ? contentWidth
                                                : Theme.stripPadding + (row + 1) * pitch - Theme.coreSpacing;
        reveal(left, right - left);
    }

    // Scrolls processor `row` into view and gives its graph the focus.
    function focusColumn(row: int) {
        if (row < 0 || row >= columns.count)
            return;
        revealColumn(row);
        columns.forceLayout();
        const column = columns.itemAtIndex(row) as CoreColumn;
        if (column)
            column.graph.forceActiveFocus(Qt.TabFocusReason);
    }

    MouseArea {
        objectName: "wheelArea"
        parent: strip
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            // A notch of the wheel moves one column; a touchpad moves by
            // its own pixels.
            const sideways = wheel.angleDelta.x !== 0 || wheel.pixelDelta.x !== 0;
            const shifted = (wheel.modifiers & Qt.ShiftModifier) !== 0;
            if (!sideways && !shifted && strip.pageScrolls) {
                wheel.accepted = false;
                return;
            }
            const pixels = sideways ? wheel.pixelDelta.x : wheel.pixelDelta.y;
            const angle = sideways ? wheel.angleDelta.x : wheel.angleDelta.y;
            const step = pixels !== 0 ? pixels : angle / 120 * strip.pitch;
            const last = Math.max(0, strip.contentWidth - strip.width);
            const to = Math.min(last, Math.max(0, strip.contentX - step));
            if (step === 0 || to === strip.contentX) {
                wheel.accepted = false;
                return;
            }
            strip.contentX = to;
        }
    }

    FontMetrics {
        id: labelMetrics

        font: FixedFont.sized(Theme.size(12))
    }
    TextMetrics {
        id: busiestLabel

        font: labelMetrics.font
        text: FigureText.processorLabel(Math.max(0, columns.count - 1), 100)
    }
    TextMetrics {
        id: offlineLabel

        font: labelMetrics.font
        text: FigureText.offlineLabel(Math.max(0, columns.count - 1))
    }

    // Tab from before the strip lands here and goes on to the first
    // processor.
    Item {
        id: stripEntry

        objectName: "stripEntry"
        activeFocusOnTab: columns.count > 0
        onActiveFocusChanged: {
            if (activeFocus)
                strip.focusColumn(0);
        }
    }

    ListView {
        id: columns

        // Kept over the strip's view: its own content starts past the
        // strip's left padding.
        x: strip.contentX
        width: strip.width
        height: strip.columnHeight
        orientation: ListView.Horizontal
        interactive: false
        keyNavigationEnabled: false
        currentIndex: -1
        cacheBuffer: 0
        leftMargin: Theme.stripPadding
        rightMargin: Theme.stripPadding
        spacing: Theme.coreSpacing
        contentX: strip.contentX - Theme.stripPadding
        model: strip.model ? strip.model.count : 0
        // A new count makes the list take its first column as the current
        // one, which it would then keep made however far away it scrolls.
        onCountChanged: currentIndex = -1

        delegate: CoreColumn {
            objectName: "coreColumn"
            processors: strip.model
            width: strip.columnWidth + 2 * Theme.corePadding
            height: strip.columnHeight
            graphWidth: strip.shownCoreWidth
            labelWidth: strip.columnWidth
            span: strip.span
            now: strip.now
            megahertz: index < strip.megahertz.length ? strip.megahertz[index] : NaN
            labelFont: labelMetrics.font
            labelHeight: labelMetrics.height
            headRoom: strip.headRoom
            onFocusWanted: row => strip.focusColumn(row)
            onLeaving: forward => {
                const edge = forward ? stripExit : stripEntry;
                const next = edge.nextItemInFocusChain(forward);
                if (next)
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
            }
            onFocused: strip.revealColumn(index)
            Component.onCompleted: strip.columnMade(index, true)
            Component.onDestruction: strip.columnMade(index, false)
        }
    }

    // A screen reader's stand-ins for the processors without a column.
    Repeater {
        objectName: "coreStandIns"
        model: AccessibilityState.active ? columns.count : 0

        delegate: Item {
            id: standIn

            required property int index

            objectName: "coreStandIn"
            x: Theme.stripPadding + index * strip.pitch
            width: strip.columnWidth + 2 * Theme.corePadding
            height: strip.columnHeight
            Accessible.role: Accessible.Chart
            Accessible.name: "Processor " + index
            Accessible.focusable: true
            // The column, once made, is read instead.
            Accessible.ignored: strip.madeChanges >= 0 && strip.hasColumn(index)
            onActiveFocusChanged: {
                if (activeFocus)
                    strip.focusColumn(index);
            }
        }
    }

    // Shift+Tab from after the strip lands here and goes on to the last
    // processor.
    Item {
        id: stripExit

        objectName: "stripExit"
        activeFocusOnTab: columns.count > 0
        onActiveFocusChanged: {
            if (activeFocus)
                strip.focusColumn(columns.count - 1);
        }
    }
}
