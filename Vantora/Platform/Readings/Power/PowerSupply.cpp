// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PowerSupply.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// value × 3600 / rate, the seconds that a store of value (µWh, µAh) lasts
// at rate (µW, µA).
std::optional<qint64> secondsAt(std::optional<qint64> value, std::optional<qint64> rate)
{
    if (!value || !rate || *rate <= 0 || *value < 0)
        return std::nullopt;
    return qint64(std::llround(double(*value) * 3600.0 / double(*rate)));
}

} // namespace

void PowerSupply::workOut(std::optional<qint64> kernelToEmpty, std::optional<qint64> kernelToFull)
{
    // Some drivers sign the power as they sign the current; a negative
    // voltage or time is no figure at all.
    if (powerMicrowatts)
        powerMicrowatts = std::llabs(*powerMicrowatts);
    if (voltageMicrovolts && *voltageMicrovolts < 0)
        voltageMicrovolts.reset();
    if (kernelToEmpty && *kernelToEmpty < 0)
        kernelToEmpty.reset();
    if (kernelToFull && *kernelToFull < 0)
        kernelToFull.reset();
    if (powerMicrowatts)
        watts = double(*powerMicrowatts) / 1e6;
    else if (currentMicroamps && voltageMicrovolts)
        watts = double(*currentMicroamps) / 1e6 * (double(*voltageMicrovolts) / 1e6);

    const auto difference = [](std::optional<qint64> full, std::optional<qint64> now) {
        return full && now ? std::optional<qint64>(std::max<qint64>(*full - *now, 0))
                           : std::nullopt;
    };
    if (status == QLatin1String("Discharging")) {
        secondsToEmpty = kernelToEmpty ? kernelToEmpty
                         : energyNowMicrowattHours
                             ? secondsAt(energyNowMicrowattHours, powerMicrowatts)
                             : secondsAt(chargeNowMicroampHours, currentMicroamps);
    } else if (status == QLatin1String("Charging")) {
        secondsToFull =
            kernelToFull ? kernelToFull
            : energyNowMicrowattHours
                ? secondsAt(difference(energyFullMicrowattHours, energyNowMicrowattHours),
                            powerMicrowatts)
                : secondsAt(difference(chargeFullMicroampHours, chargeNowMicroampHours),
                            currentMicroamps);
    }
}
