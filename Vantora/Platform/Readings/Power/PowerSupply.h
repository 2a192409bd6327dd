// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// One of /sys/class/power_supply, as its uevent gives it. Figures are the
// kernel's units (µW, µA, µV, µWh, µAh); each is there only when the
// driver gives it.
struct PowerSupply
{
    QString name;   // "BAT0", "AC"
    QString type;   // "Battery", "Mains", "USB", "UPS", "Wireless"
    QString status; // "Charging", "Discharging", "Full", "Not charging", "Unknown"
    // "System" or none: a supply of the machine; "Device": a peripheral's
    // (a mouse's battery), which is not the machine's battery.
    QString scope;
    std::optional<bool> online; // a mains or USB supply that is plugged in
    std::optional<bool> present;
    std::optional<int> capacityPercent;
    std::optional<qint64> powerMicrowatts;  // power_now
    std::optional<qint64> currentMicroamps; // current_now, as a size (some drivers sign it)
    std::optional<qint64> voltageMicrovolts;
    std::optional<qint64> energyNowMicrowattHours;
    std::optional<qint64> energyFullMicrowattHours;
    std::optional<qint64> chargeNowMicroampHours;
    std::optional<qint64> chargeFullMicroampHours;
    // The draw or charge rate: power_now, else current_now × voltage_now.
    std::optional<double> watts;
    // While discharging or charging, the time left: the kernel's own
    // time_to_empty_now / time_to_full_now, else worked out from energy and
    // power, or charge and current.
    std::optional<qint64> secondsToEmpty;
    std::optional<qint64> secondsToFull;

    // The draw and the time left from the figures given, and the kernel's
    // own times when it gives them; a power signed as the current is taken
    // as its size, a negative voltage or time as none.
    void workOut(std::optional<qint64> kernelToEmpty, std::optional<qint64> kernelToFull);

    bool isSystemBattery() const
    {
        return type == QLatin1String("Battery") && scope != QLatin1String("Device") &&
               present.value_or(true);
    }
};
