// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// A menu of one choice among fixed entries and a list of named ones: the
// fixed entries first (say "All interfaces"), then, under a separator, one
// entry per name. A check mark shows the current choice; picking an entry
// says so through fixedPicked or namePicked, and the owner changes the
// choice. Actions that choose nothing ("Add a machine…") may follow under a
// separator of their own; picking one says actionPicked.
//
// The entries are rows of a list that makes only the rows in sight, while
// the menu is open: a thousand names cost as little to open as ten, and
// nothing while closed. The menu opens on the current choice, highlighted
// and focused, so that the keyboard and a screen reader start from it;
// the arrows, Home, End and the page keys move through the entries, and
// each entry tells a screen reader where it stands ("3 of 12").
Menu {
    id: choices

    // The fixed entries' texts, in order.
    property list<string> fixedTexts
    // The named entries: what each stands for and its text.
    property list<string> names
    property list<string> texts
    // The current choice: a fixed entry's index, or -1 and a name.
    property int currentFixed: -1
    property string currentName
    // The actions' texts, in order; none by default.
    property list<string> actionTexts

    signal fixedPicked(int index)
    signal namePicked(string name)
    signal actionPicked(int index)

    // True while the rows are to be worked out anew for the next opening.
    property bool stale: true
    // The row count: the fixed entries, the named ones, the actions.
    readonly property int rowCount: fixedTexts.length + names.length + actionTexts.length
    // The first action's row.
    readonly property int actionStart: fixedTexts.length + names.length
    // Whether a separator divides the two kinds, drawn above the first
    // named entry.
    readonly property int separatorRows: fixedTexts.length > 0 && names.length > 0 ? 1 : 0
    // The row of the current choice; -1 when it is not listed.
    readonly property int currentRow: {
        if (currentFixed >= 0)
            return currentFixed < fixedTexts.length ? currentFixed : -1;
        const at = names.indexOf(currentName);
        return at < 0 ? -1 : fixedTexts.length + at;
    }

    // Set between opening and closing: the rows exist only then.
    property bool shown: false
    // The width of the widest entry, measured as the menu opens and when
    // the entries change while it is open.
    property real widest: 0

    font: Theme.font
    topPadding: 4
    bottomPadding: 4
    width: {
        const room = parent && parent.Window.window ? parent.Window.window.width - 8 : Infinity;
        return Math.min(room, Math.max(120, widest + leftPadding + rightPadding));
    }
    implicitHeight: list.contentHeight + topPadding + bottomPadding

    onFixedTextsChanged: entriesChanged()
    onActionTextsChanged: entriesChanged()
    onNamesChanged: entriesChanged()
    onTextsChanged: entriesChanged()
    onAboutToShow: {
        measure();
        stale = false;
        shown = true;
        // Laid out now, so that the menu opens at its height.
        list.forceLayout();
        list.currentIndex = currentRow >= 0 ? currentRow : clamped(0);
        list.positionViewAtIndex(list.currentIndex, ListView.Center);
    }
    onOpened: list.focusCurrent()
    onClosed: shown = false

    function entriesChanged() {
        stale = true;
        if (shown && !relist.running) {
            relist.restart();
        }
    }

    // The text of a row.
    function rowText(row) {
        if (row < fixedTexts.length)
            return fixedTexts[row];
        if (row >= actionStart)
            return actionTexts[row - actionStart];
        const at = row - fixedTexts.length;
        return at < texts.length ? texts[at] : names[at];
    }
    // The row, held to the list; -1 when there are none.
    function clamped(row) {
        return rowCount === 0 ? -1 : Math.max(0, Math.min(rowCount - 1, row));
    }
    function pick(row) {
        if (row < 0)
            return;
        if (row < fixedTexts.length)
            fixedPicked(row);
        else if (row >= actionStart)
            actionPicked(row - actionStart);
        else
            namePicked(names[row - fixedTexts.length]);
        close();
    }
    // The entries are measured by their longest texts only: a text a few
    // characters shorter is hardly wider, and a thousand measures a change
    // would cost more than the rest of the menu. A text wider than
    // measured still shows whole, wrapped.
    function measure() {
        const named = texts.length === names.length ? texts : names;
        let longest = 0;
        for (let i = 0; i < fixedTexts.length; ++i)
            longest = Math.max(longest, fixedTexts[i].length);
        for (let i = 0; i < named.length; ++i)
            longest = Math.max(longest, named[i].length);
        for (let i = 0; i < actionTexts.length; ++i)
            longest = Math.max(longest, actionTexts[i].length);
        let w = 0;
        for (let i = 0; i < fixedTexts.length; ++i) {
            if (fixedTexts[i].length + 4 >= longest)
                w = Math.max(w, metrics.advanceWidth(fixedTexts[i]));
        }
        for (let i = 0; i < named.length; ++i) {
            if (named[i].length + 4 >= longest)
                w = Math.max(w, metrics.advanceWidth(named[i]));
        }
        for (let i = 0; i < actionTexts.length; ++i)
            w = Math.max(w, metrics.advanceWidth(actionTexts[i]));
        // The check mark's room and the entry's padding.
        widest = Math.ceil(w + Math.ceil(font.pixelSize * 1.1) + 6 + 6 + 12 + 2);
    }

    // In the window's colours, light or dark: a popup takes the style's own
    // palette, not the window's.
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.dark: Theme.frame
    palette.mid: Theme.scrollHandle
    palette.button: Theme.palette.button
    background: Rectangle {
        implicitWidth: 120
        color: Theme.palette.window
        border.color: Theme.frame
    }

    FontMetrics {
        id: metrics

        font: choices.font
    }

    contentItem: list

    // The list of rows.
    readonly property ListView rows: ListView {
        id: list

        objectName: "choiceList"
        // A screen reader hears the menu opening as the focus comes into
        // it: the menu, by its title, then the current entry. Screen
        // readers pass over a popup menu that holds the focus without a
        // word, and a list is the nearest kind that they name; its name says
        // that it is a menu.
        Accessible.role: Accessible.List
        Accessible.name: choices.title + " menu"
        implicitHeight: contentHeight
        model: choices.shown ? choices.rowCount : 0
        clip: true
        focus: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: false
        // Past the menu's height the rows scroll, with a bar that says so.
        ScrollBar.vertical: ScrollBar {
            objectName: "choiceScrollBar"
            // Long enough to see among a thousand entries.
            minimumSize: 0.08
            policy: list.contentHeight > list.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // The entry that has the keyboard's place, to keep it there when
        // the entries change: a fixed entry's index, or -1 and a name.
        property int placeFixed: -1
        property string placeName
        property int placeAction: -1

        function focusCurrent() {
            if (currentIndex < 0)
                return;
            placeFixed = currentIndex < choices.fixedTexts.length ? currentIndex : -1;
            placeAction = currentIndex >= choices.actionStart ? currentIndex - choices.actionStart : -1;
            placeName = placeFixed < 0 && placeAction < 0
                        ? choices.names[currentIndex - choices.fixedTexts.length] : "";
            positionViewAtIndex(currentIndex, ListView.Contain);
            if (currentItem && choices.opened)
                currentItem.forceActiveFocus(Qt.TabFocusReason);
        }
        function step(to) {
            if (to < 0)
                return;
            currentIndex = to;
            focusCurrent();
        }
        // The rows a page holds, for Page Up and Page Down.
        readonly property int pageRows: Math.max(1, Math.floor(height / Math.max(1, currentItem ? currentItem.height : 20)) - 1)

        Keys.onPressed: event => {
            const at = currentIndex;
            switch (event.key) {
            // Past either end the arrows go round to the other, as in the
            // desktop's menus.
            case Qt.Key_Down:
                step(at < 0 || at >= choices.rowCount - 1 ? choices.clamped(0) : at + 1);
                break;
            case Qt.Key_Up:
                step(at <= 0 ? choices.clamped(choices.rowCount - 1) : at - 1);
                break;
            case Qt.Key_Home:
                step(choices.clamped(0));
                break;
            case Qt.Key_End:
                step(choices.clamped(choices.rowCount - 1));
                break;
            case Qt.Key_PageDown:
                step(choices.clamped(Math.max(at, 0) + pageRows));
                break;
            case Qt.Key_PageUp:
                step(choices.clamped(at - pageRows));
                break;
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                choices.pick(at);
                break;
            default:
                return;
            }
            event.accepted = true;
        }

        delegate: ChoiceItem {
            required property int index

            place: index + 1
            objectName: "choiceEntry"
            width: ListView.view.width
            text: choices.rowText(index)
            // Separators part the fixed entries from the named ones, and
            // the choices from the actions.
            separatorAbove: (choices.separatorRows > 0 && index === choices.fixedTexts.length)
                            || (index === choices.actionStart && index > 0)
            checkable: index < choices.actionStart
            chosen: index === choices.currentRow
            highlighted: list.currentIndex === index
            focusPolicy: Qt.NoFocus
            placeCount: choices.rowCount
            onTriggered: choices.pick(index)
            onHoveredChanged: {
                if (hovered && list.currentIndex !== index) {
                    list.currentIndex = index;
                    list.focusCurrent();
                }
            }
        }
    }

    // Lists the entries anew once back in the event loop, not while the
    // entry whose click changed them is still handling it; the keyboard's
    // place stays on the entry it was on.
    Timer {
        id: relist

        interval: 0
        onTriggered: {
            choices.stale = false;
            choices.measure();
            list.forceLayout();
            const named = choices.names.indexOf(list.placeName);
            const row = list.placeFixed >= 0 ? list.placeFixed
                      : list.placeAction >= 0 ? choices.actionStart + list.placeAction
                      : named >= 0 ? choices.fixedTexts.length + named : -1;
            list.currentIndex = row >= 0 ? row : choices.clamped(choices.currentRow >= 0 ? choices.currentRow : 0);
            list.focusCurrent();
        }
    }
}
