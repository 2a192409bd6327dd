// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HeatReading.h"

namespace {

// Tccd is matched as a prefix, so "Tccd1" and "Tccd2" both count, while Tdie must match whole.
bool isDieSensor(const QString& label)
{
    return label == QLatin1String("Tdie") || label.startsWith(QLatin1String("Tccd"));
}

} // namespace

// The pointer returned points into sensors, so it dangles once that vector changes or the reading
// is destroyed.
const TemperatureSensor* HeatReading::hottest() const
{
    const auto hasDieBeside = [this](const TemperatureSensor& tctl) {
        for (const TemperatureSensor& s : sensors) {
            // A die sensor that failed to read does not count, so Tctl still stands in for it.
            if (s.millidegrees && s.chip == tctl.chip && s.devicePath == tctl.devicePath &&
                isDieSensor(s.label))
                return true;
        }
        return false;
    };
    const TemperatureSensor* best = nullptr;
    for (const TemperatureSensor& s : sensors) {
        if (!s.millidegrees || (best && *s.millidegrees <= *best->millidegrees))
            continue;
        // With Tctl at 70000, Tdie at 60000 and another chip at 65000, Tctl is skipped and 65000
        // wins.
        if (s.label == QLatin1String("Tctl") && hasDieBeside(s))
            continue;
        best = &s;
    }
    return best;
}
