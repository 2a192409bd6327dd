// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PowerSupplyParser.h"

#include "SysfsValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns the text of a uevent into a PowerSupply in one pass over its lines. Each line with the
// prefix is split at its first '=' and its value stored by key; other lines and unknown keys are
// skipped. The kernel's own time estimates are held aside until the end, when workOut() gets them
// together with the filled-in supply.
constexpr QByteArrayView prefix = "POWER_SUPPLY_";

} // namespace

std::optional<PowerSupply> PowerSupplyParser::parse(QByteArrayView uevent)
{
    if (uevent.isEmpty() || uevent.back() != '\n')
        return std::nullopt;
    PowerSupply s;
    std::optional<qint64> kernelToEmpty, kernelToFull;
    const auto number = [](QByteArrayView v) { return SysfsValue::decimal(v); };
    qsizetype start = 0;
    while (start < uevent.size()) {
        // A newline is always found, since the text was checked to end with one.
        const qsizetype end = uevent.indexOf('\n', start);
        const QByteArrayView line = uevent.sliced(start, end - start);
        start = end + 1;
        if (!line.startsWith(prefix))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        // In "POWER_SUPPLY_CAPACITY=87" the prefix takes 13 characters and eq is 21, so the key is
        // the 8 between. The prefix has no '=', so the length cannot be negative.
        const QByteArrayView key = line.sliced(prefix.size(), eq - prefix.size());
        const QByteArrayView value = line.sliced(eq + 1);
        if (key == "NAME")
            s.name = QString::fromUtf8(value);
        else if (key == "TYPE")
            s.type = QString::fromUtf8(value);
        else if (key == "STATUS")
            s.status = QString::fromUtf8(value);
        else if (key == "SCOPE")
            s.scope = QString::fromUtf8(value);
        else if (key == "ONLINE") {
            // A value that is no number leaves the field as it was, rather than reading as
            // offline.
            if (const auto n = number(value))
                s.online = *n != 0;
        } else if (key == "PRESENT") {
            if (const auto n = number(value))
                s.present = *n != 0;
        } else if (key == "CAPACITY") {
            if (const auto n = number(value); n && *n >= 0 && *n <= 100)
                s.capacityPercent = int(*n);
        } else if (key == "POWER_NOW")
            s.powerMicrowatts = number(value);
        else if (key == "CURRENT_NOW") {
            // Some drivers give a discharging current as negative; only its size is kept.
            if (const auto n = number(value))
                s.currentMicroamps = std::llabs(*n);
        } else if (key == "VOLTAGE_NOW")
            s.voltageMicrovolts = number(value);
        else if (key == "ENERGY_NOW")
            s.energyNowMicrowattHours = number(value);
        else if (key == "ENERGY_FULL")
            s.energyFullMicrowattHours = number(value);
        else if (key == "CHARGE_NOW")
            s.chargeNowMicroampHours = number(value);
        else if (key == "CHARGE_FULL")
            s.chargeFullMicroampHours = number(value);
        else if (key == "TIME_TO_EMPTY_NOW")
            kernelToEmpty = number(value);
        else if (key == "TIME_TO_FULL_NOW")
            kernelToFull = number(value);
    }
    if (s.name.isEmpty() || s.type.isEmpty())
        return std::nullopt;

    // Called after the loop because the lines may come in any order and the figures depend on each
    // other.
    s.workOut(kernelToEmpty, kernelToFull);
    return s;
}
