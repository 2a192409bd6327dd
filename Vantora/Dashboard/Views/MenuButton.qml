// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// A small button that opens a menu under itself, aligned to its trailing
// edge: the sections' choices and the window's menu all open from one.
// Focus goes back to the button when the menu closes, as a keyboard user
// expects.
//
// The menu opens below the button, or above it when there is more room
// there, never over it, and no taller than the room on that side: past
// that its entries scroll. A text longer than maximumWidth allows is
// elided in the middle, and shown whole in the button's tooltip.
ToolButton {
    id: button

    // The menu opened; it is laid out under the button.
    property Menu menu
    // Whether the button showed the keyboard focus when the menu opened,
    // to show it again when focus goes back there.
    property bool fromKeyboard: false
    // The widest the button grows to hold its text.
    property real maximumWidth: Infinity
    // Whether the text is elided to fit maximumWidth.
    readonly property bool elided: label.truncated
    // The space kept between the menu and the window's edges.
    readonly property real windowMargin: 4
    // Whether the menu open now was opened here: a menu may open from
    // elsewhere too (the window menu on a right-click), and then the focus
    // goes back there rather than here.
    property bool openedHere: false

    height: Math.max(22, Math.ceil(label.implicitHeight) + 8)
    width: Math.min(implicitWidth, maximumWidth)
    implicitWidth: Math.ceil(label.implicitWidth) + leftPadding + rightPadding
    padding: 4
    leftPadding: 8
    rightPadding: 8
    font: Qt.font({
        family: Theme.font.family,
        pixelSize: Theme.size(11)
    })
    focusPolicy: Qt.StrongFocus
    // The desktop's colours, as everywhere else in the dashboard.
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.mid: Theme.palette.mid
    palette.highlight: Theme.palette.highlight
    down: pressed || (menu !== null && menu.opened)
    Accessible.role: Accessible.ButtonMenu


    contentItem: label

    // The text, elided in the middle when it is too long.
    readonly property Text label: Text {
        id: label

        text: button.text
        textFormat: Text.PlainText
        font: button.font
        elide: Text.ElideMiddle
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.palette.buttonText
    }

    function openMenu() {
        if (!menu)
            return;
        fromKeyboard = visualFocus;
        menu.parent = button;
        menu.x = Qt.binding(() => button.width - menu.width);
        openedHere = true;
        const window = button.Window.window;
        if (window) {
            const top = button.mapToItem(null, 0, 0).y;
            const below = window.height - top - button.height - windowMargin;
            const above = top - windowMargin;
            // Below, unless it fits only above, or neither and above has
            // more room; worked out again as the menu lays out its entries.
            const downward = () => menu.implicitHeight <= below || below >= above;
            menu.height = Qt.binding(() => Math.min(menu.implicitHeight, Math.max(0, downward() ? below : above)));
            menu.y = Qt.binding(() => downward() ? button.height : -menu.height);
        } else {
            menu.y = button.height;
        }
        menu.open();
    }

    onClicked: openMenu()
    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()

    Connections {
        target: button.menu

        function onClosed() {
            if (!button.openedHere)
                return;
            button.openedHere = false;
            button.forceActiveFocus(button.fromKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason);
        }
    }

    // The whole text, when it is elided, in the window's font and colours.
    ToolTip {
        objectName: "fullText"
        visible: button.elided && (button.hovered || button.visualFocus)
                 && !(button.menu !== null && button.menu.visible)
        text: button.text
        delay: 500
        font: Theme.font
        palette.toolTipBase: Theme.palette.window
        palette.toolTipText: Theme.palette.windowText
        palette.dark: Theme.frame
        // Wrapped within the window.
        width: Math.min(implicitWidth, button.Window.window ? button.Window.window.width - 16 : implicitWidth)
    }

    // The keyboard focus, drawn over the style's own background.
    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "transparent"
        border.width: 1
        border.color: Theme.palette.highlight
        visible: button.visualFocus
    }
}
