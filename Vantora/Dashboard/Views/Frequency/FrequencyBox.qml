// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The processors' average and highest clock over the average's graph in
// MHz, scaled to its largest bar. Shown only where the system gives the
// clock.
SummaryBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property FrequencySection section: FrequencySection {
        view: box.view
    }

    title: "Frequency"
    text: section.text
    reason: section.reasonText
    samples: section.values
    timesOf: () => section.times
    peaks: section.peaks
    fixedMax: NaN
    direction: "unit:MHz"
    color: Theme.blue
}
