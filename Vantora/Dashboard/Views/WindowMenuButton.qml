// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The window menu's button: three bars, drawn rather than taken from a
// font, named "Menu" in its tooltip and to a screen reader.
MenuButton {
    id: button

    width: Theme.menuButtonWidth
    Accessible.name: "Menu"
    ToolTip.visible: hovered && !(menu && menu.visible)
    ToolTip.text: "Menu"
    ToolTip.delay: 500

    Column {
        anchors.centerIn: parent
        spacing: 3

        Repeater {
            model: 3

            Rectangle {
                width: 14
                height: 2
                radius: 1
                color: Theme.palette.buttonText
            }
        }
    }
}
