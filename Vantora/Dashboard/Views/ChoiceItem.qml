// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// A menu entry whose check mark shows a choice: a click makes the choice,
// and the mark follows it rather than toggling by itself. Its rows are as
// dense as a desktop menu's, in the window's font and colours; the entry
// under the keyboard or the pointer takes the highlight colour, made to
// stand out from the menu by at least 3:1.
//
// A screen reader knows the entry by a stand-in that takes the keyboard
// focus whenever the entry gets it: a menu item reports itself as a plain
// "menu item" whatever it is told, and says neither its kind of choice nor
// an unchecked state. The stand-in is a radio button for one choice among
// the entries, a check box for a setting that is on or off, a menu item
// for an action; with its state, checked or not, and its place ("3 of 9").
MenuItem {
    id: entry

    property bool chosen
    // What kind of entry a screen reader hears: by default a radio button
    // for a choice, a menu item for an action.
    property int spokenRole: checkable ? Accessible.RadioButton : Accessible.MenuItem
    // The entry's name for a screen reader; its text unless told.
    property string spokenName: text
    // The entry's place among its menu's entries, counted from 1, and how
    // many there are; none unless told.
    property int place: 0
    property int placeCount: 0
    // Whether a separator line runs above the entry, parting it from the
    // ones before.
    property bool separatorAbove: false
    readonly property real separatorRoom: separatorAbove ? 9 : 0

    checkable: true
    checked: chosen
    onToggled: checked = Qt.binding(() => chosen)

    topPadding: Math.round(font.pixelSize * 0.3) + separatorRoom
    bottomPadding: Math.round(font.pixelSize * 0.3)
    topInset: separatorRoom
    leftPadding: 6
    rightPadding: 12
    spacing: 6
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    font: Theme.font
    // Heard through its stand-in, not itself.
    Accessible.ignored: true
    onActiveFocusChanged: {
        if (activeFocus)
            voice.forceActiveFocus(focusReason);
    }

    Item {
        id: voice

        objectName: "entryVoice"
        anchors.fill: parent
        Accessible.role: entry.spokenRole
        Accessible.name: entry.spokenName
        Accessible.description: entry.place > 0 ? entry.place + " of " + entry.placeCount : ""
        Accessible.checkable: entry.checkable
        Accessible.checked: entry.checked
        Accessible.focusable: true
        Accessible.onPressAction: entry.clicked()
        Accessible.onToggleAction: entry.clicked()
    }

    // Whether the mark sits in a box: for a setting that is on or off.
    readonly property bool boxed: spokenRole === Accessible.CheckBox
    // The colour of the mark and the text.
    readonly property color markColor: highlighted ? Theme.palette.highlightedText : Theme.palette.windowText

    // A check mark; for a setting that is on or off, in a box that shows
    // while it is off too, as a check box does.
    indicator: Text {
        x: entry.leftPadding
        y: entry.topPadding + (entry.availableHeight - height) / 2
        width: Math.ceil(entry.font.pixelSize * 1.1)
        text: entry.checked ? "\u2713" : ""
        horizontalAlignment: entry.boxed ? Text.AlignHCenter : Text.AlignLeft
        font: entry.font
        color: entry.markColor

        Rectangle {
            objectName: "entryBox"
            visible: entry.boxed
            anchors.centerIn: parent
            width: Math.round(entry.font.pixelSize * 0.95)
            height: width
            radius: 2
            color: "transparent"
            border.width: Math.max(1, Math.round(entry.font.pixelSize / 12))
            border.color: entry.markColor
        }
    }

    contentItem: Text {
        leftPadding: entry.indicator.width + entry.spacing
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        // A name too long for the window's width goes on over more lines,
        // whole.
        wrapMode: Text.WrapAnywhere
        verticalAlignment: Text.AlignVCenter
        color: entry.markColor
    }

    background: Rectangle {
        color: entry.highlighted || entry.down ? Theme.menuHighlight : "transparent"

        Rectangle {
            visible: entry.separatorAbove
            y: -5
            x: 4
            width: parent.width - 8
            height: 1
            color: Theme.frame
        }
    }
}
