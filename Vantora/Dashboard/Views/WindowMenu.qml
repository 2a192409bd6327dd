// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The window's menu: how far back the graphs reach, the unit of the rates
// and whether the history is kept between runs, each a choice with its
// mark; a note when a choice could not be saved; then the About box and
// Quit. It opens from the menu button at the page's top right, on a
// right-click on the window's background, and with the Menu key or
// Shift+F10.
Menu {
    id: menu

    // The choices the entries show and change.
    required property DisplayChoices choices
    // Why a choice was not saved ("Not saved: ..."); empty when all were.
    property string saveError
    // The first span's name, for the time its 30 readings cover.
    property string lastReadingsName: "Last 30 seconds"

    // The entry of the span chosen now: where the keyboard starts.
    readonly property int chosenSpanIndex: choices.span
    // Set when About was picked, until the menu has closed.
    property bool aboutPending: false
    // Set when Alerts was picked, until the menu has closed.
    property bool alertsPending: false
    // Where the keyboard's focus was when the menu opened at a point or
    // from the keyboard: it goes back there when the menu closes. (Opened
    // by its button, the button takes the focus back.)
    property Item returnFocus: null

    // The About box is asked for once the menu has closed and the focus
    // has gone back where it was, so that the box can give it back there.
    signal aboutRequested
    // The same for the alerts' dialog.
    signal alertsRequested

    // The desktop's colours, as everywhere else in the dashboard.
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.dark: Theme.palette.mid
    palette.mid: Theme.palette.mid
    palette.light: Theme.palette.light
    palette.midlight: Theme.palette.midlight

    // As wide as its widest entry; the note wraps to that width.
    width: {
        let widest = 0;
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i);
            if (item && item !== noteRow)
                widest = Math.max(widest, item.implicitWidth);
        }
        return Math.max(implicitWidth, widest + leftPadding + rightPadding);
    }

    // Opens the menu at a point of `item` (a right-click), the focus to
    // go back to `from`.
    function openAt(item: Item, x: real, y: real, from: Item) {
        returnFocus = from;
        popup(item, x, y);
    }
    // Opens it from the keyboard under `button`, aligned to its trailing
    // edge, on the span chosen.
    function openUnder(button: Item, from: Item) {
        returnFocus = from;
        popup(button.parent, button.x + button.width - width, button.y + button.height);
        currentIndex = chosenSpanIndex;
    }

    onClosed: {
        if (returnFocus)
            returnFocus.forceActiveFocus(Qt.PopupFocusReason);
        returnFocus = null;
        if (aboutPending)
            askForAbout.start();
        if (alertsPending)
            askForAlerts.start();
    }
    // Opened from its button by the keyboard, the menu starts on the span
    // chosen, as it does from the Menu key.
    onOpened: {
        const from = parent as MenuButton;
        if (from && from.fromKeyboard && currentIndex < 0)
            currentIndex = chosenSpanIndex;
    }
    // Each entry's place among the entries, for a screen reader; the
    // separators and the note are not entries.
    Component.onCompleted: {
        const entries = [];
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i) as ChoiceItem;
            if (entry)
                entries.push(entry);
        }
        for (let i = 0; i < entries.length; ++i) {
            entries[i].place = i + 1;
            entries[i].placeCount = entries.length;
        }
    }

    // The index of each entry, top to bottom: the separators and the note
    // are not entries.
    function entryIndexes(): list<int> {
        const out = [];
        for (let i = 0; i < count; ++i) {
            if (itemAt(i) instanceof ChoiceItem)
                out.push(i);
        }
        return out;
    }
    // Puts the keyboard on the entry at `index`.
    function focusEntry(index: int) {
        currentIndex = index;
        const entry = itemAt(index) as ChoiceItem;
        if (entry)
            entry.forceActiveFocus(Qt.TabFocusReason);
    }

    // The entries, as the style lays them out, named for a screen reader
    // as the other menus are. The keys move as in the section menus: past
    // either end the arrows go round to the other, Home and End go to the
    // first and last entries, the page keys a page of entries on.
    contentItem: ListView {
        // The entries a page holds, for Page Up and Page Down.
        readonly property int pageEntries: {
            const first = menu.itemAt(0);
            return Math.max(1, Math.floor(height / Math.max(1, first ? first.height : 20)) - 1);
        }

        // Holds the keys while no entry does (the menu opened by a click).
        focus: true
        Keys.onPressed: event => {
            const indexes = menu.entryIndexes();
            if (indexes.length === 0)
                return;
            const at = indexes.indexOf(menu.currentIndex);
            const last = indexes.length - 1;
            let to;
            switch (event.key) {
            case Qt.Key_Down:
                to = at < 0 || at >= last ? 0 : at + 1;
                break;
            case Qt.Key_Up:
                to = at <= 0 ? last : at - 1;
                break;
            case Qt.Key_Home:
                to = 0;
                break;
            case Qt.Key_End:
                to = last;
                break;
            case Qt.Key_PageDown:
                to = Math.min(last, Math.max(at, 0) + pageEntries);
                break;
            case Qt.Key_PageUp:
                to = Math.max(0, at - pageEntries);
                break;
            default:
                return;
            }
            menu.focusEntry(indexes[to]);
            positionViewAtIndex(indexes[to], ListView.Contain);
            event.accepted = true;
        }

        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
        Accessible.role: Accessible.List
        Accessible.name: "Vantora menu"

        ScrollIndicator.vertical: ScrollIndicator {}
    }

    Timer {
        id: askForAbout

        interval: 0
        onTriggered: {
            menu.aboutPending = false;
            menu.aboutRequested();
        }
    }

    Timer {
        id: askForAlerts

        interval: 0
        onTriggered: {
            menu.alertsPending = false;
            menu.alertsRequested();
        }
    }

    component SpanEntry: ChoiceItem {
        required property int span

        chosen: menu.choices.span === span
        onTriggered: menu.choices.span = span
    }
    component UnitEntry: ChoiceItem {
        required property bool bits

        chosen: menu.choices.bitsPerSecond === bits
        onTriggered: menu.choices.bitsPerSecond = bits
    }

    SpanEntry {
        span: 0
        text: menu.lastReadingsName
    }
    SpanEntry {
        span: 1
        text: "Last 5 minutes"
    }
    SpanEntry {
        span: 2
        text: "Last 30 minutes"
    }
    SpanEntry {
        span: 3
        text: "Last 3 hours"
    }

    MenuSeparator {}

    UnitEntry {
        bits: false
        text: "Rates in bytes per second"
    }
    UnitEntry {
        bits: true
        text: "Rates in bits per second"
    }

    MenuSeparator {}

    ChoiceItem {
        text: "Keep history between runs"
        spokenRole: Accessible.CheckBox
        chosen: menu.choices.keepHistory
        onTriggered: menu.choices.keepHistory = !menu.choices.keepHistory
    }

    // Under the choices, while one could not be saved. Not an entry: the
    // keyboard passes over it.
    Item {
        id: noteRow

        width: menu.availableWidth
        height: note.text !== "" ? note.height : 0
        visible: height > 0

        Text {
            id: note

            objectName: "saveNote"
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            topPadding: 2
            bottomPadding: 4
            text: menu.saveError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(11)
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    MenuSeparator {}

    // Actions, not choices: no mark, their texts in line with the others'.
    ChoiceItem {
        text: "Alerts\u2026"
        checkable: false
        onTriggered: menu.alertsPending = true
    }
    ChoiceItem {
        text: "About Vantora"
        checkable: false
        onTriggered: menu.aboutPending = true
    }
    ChoiceItem {
        id: quit

        text: "Quit"
        checkable: false
        spokenName: "Quit, Ctrl+Q"
        onTriggered: Qt.quit()

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Ctrl+Q"
            font: quit.font
            color: Theme.secondaryText
        }
    }
}
