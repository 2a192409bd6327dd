// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The graphics card's busy share and video memory over its busy graph.
// Shown only where the machine has a card; while shown, the monitor looks
// for the programs that use it.
SummaryBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property GpuSection section: GpuSection {
        view: box.view
        shown: box.visible
    }

    title: "GPU"
    text: section.text
    reason: section.reasonText !== "" ? section.reasonText : section.detailText
    samples: section.values
    timesOf: () => section.times
    peaks: section.peaks
    color: Theme.purple
}
