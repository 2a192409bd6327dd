// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The swap in use: a summary box over the section's model.
SummaryBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property SwapSection section: SwapSection {
        view: box.view
    }

    title: "Swap"
    text: section.text
    reason: section.reasonText
    samples: section.values
    timesOf: () => section.times
    peaks: section.peaks
    color: Theme.teal
    absentText: section.noSwap ? "no swap space" : ""
}
