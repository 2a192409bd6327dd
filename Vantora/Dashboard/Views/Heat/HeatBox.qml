// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The temperatures: the shown sensor (the hottest unless the user chose
// one) with its margin to critical over its graph of 0 to 100 °C, a menu to choose,
// and every sensor and fan in the line's tooltip. The page makes it
// only where the machine has sensors.
SummaryBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property HeatSection section: HeatSection {
        view: box.view
    }

    title: "Temperatures"
    text: section.text
    reason: section.reasonText !== "" ? section.reasonText : section.detailText
    samples: section.values
    timesOf: () => section.times
    peaks: section.peaks
    // 0 to 100 °C, as a gauge; hotter bars reach the top.
    direction: "unit:°C"
    color: Theme.orange

    NamedChoiceButton {
        objectName: "temperatureButton"
        box: box
        choice: box.section.choice
        defaultText: "Hottest"
        label: "Sensor shown"
    }
}
