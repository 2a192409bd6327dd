// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// A short note beside a graph (its scale, its name), in text of less
// weight than the window's. See SideGraph.
Text {
    textFormat: Text.PlainText
    font: Theme.noteFont
    color: Theme.secondaryText
}
