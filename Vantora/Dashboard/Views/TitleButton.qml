// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// A menu button at the trailing end of a section's title row, kept clear
// of the title whatever its text. Declared inside the section, it places
// itself there, and so before the section's content in the tab order, as
// on screen.
MenuButton {
    // The section whose title row holds the button.
    required property HeaderGroup box

    parent: box.titleRow
    anchors.right: parent ? parent.right : undefined
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    maximumWidth: Math.max(Theme.titleButtonLeastWidth,
                           box.width - 2 * Theme.boxPadding - Theme.titleButtonGap
                           - titleLine.advanceWidth(box.title))

    FontMetrics {
        id: titleLine

        font: Theme.titleFont
    }
}
