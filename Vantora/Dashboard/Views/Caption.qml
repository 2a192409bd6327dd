// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import Vantora

// A line of figures under a section title.
FigureLabel {
    id: label

    leftPadding: Theme.boxPadding
    font: Qt.font({
        family: Theme.font.family,
        pixelSize: Theme.size(11)
    })
    // What a screen reader reads before the text, when the text alone
    // needs more words to be read at all (screen readers pass over the
    // shortest lines in a section as labels of something else). The name
    // is put together only while one listens.
    property string spokenPrefix
    // Why the figures are not available ("Not available: <why>"), or
    // empty: the line's tooltip while pointed at, and its description to
    // a screen reader.
    property string reason

    // Read when a screen reader comes to it; never announced by itself as
    // it changes.
    Accessible.role: Accessible.StaticText
    Accessible.name: AccessibilityState.active ? spokenPrefix + text : ""
    Accessible.description: AccessibilityState.active ? reason : ""

    // The reason's tooltip while the line is pointed at: the window's one
    // shared tooltip, made the first time one is shown.
    ToolTip.visible: pointer.hovered && reason !== ""
    ToolTip.text: reason
    ToolTip.delay: 500

    HoverHandler {
        id: pointer

        enabled: label.reason !== ""
    }
}
