// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The battery's charge, the rate it is drawn or charged at and the time
// left over its charge's graph, or "On mains power" where the machine has
// no battery. Shown only where the machine has a power supply.
SummaryBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property PowerSection section: PowerSection {
        view: box.view
    }

    title: "Power"
    text: section.text
    reason: section.reasonText !== "" ? section.reasonText : section.detailText
    samples: section.values
    timesOf: () => section.times
    peaks: section.peaks
    color: Theme.green
}
