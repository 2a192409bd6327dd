#include "PowerSupplyParser.h"

#include "SysfsValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr QByteArrayView prefix = "POWER_SUPPLY_";

// value × 3600 / rate, the seconds that a store of value (µWh, µAh) lasts
// at rate (µW, µA).
std::optional<qint64> secondsAt(std::optional<qint64> value, std::optional<qint64> rate)
{
    if (!value || !rate || *rate <= 0 || *value < 0)
        return std::nullopt;
    return qint64(std::llround(double(*value) * 3600.0 / double(*rate)));
}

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
        const qsizetype end = uevent.indexOf('\n', start);
        const QByteArrayView line = uevent.sliced(start, end - start);
        start = end + 1;
        if (!line.startsWith(prefix))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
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

    // Some drivers sign the power as they sign the current; a negative
    // voltage or time is no figure at all.
    if (s.powerMicrowatts)
        s.powerMicrowatts = std::llabs(*s.powerMicrowatts);
    if (s.voltageMicrovolts && *s.voltageMicrovolts < 0)
        s.voltageMicrovolts.reset();
    if (kernelToEmpty && *kernelToEmpty < 0)
        kernelToEmpty.reset();
    if (kernelToFull && *kernelToFull < 0)
        kernelToFull.reset();
    if (s.powerMicrowatts)
        s.watts = double(*s.powerMicrowatts) / 1e6;
    else if (s.currentMicroamps && s.voltageMicrovolts)
        s.watts = double(*s.currentMicroamps) / 1e6 * (double(*s.voltageMicrovolts) / 1e6);

    const auto difference = [](std::optional<qint64> full, std::optional<qint64> now) {
        return full && now ? std::optional<qint64>(std::max<qint64>(*full - *now, 0))
                           : std::nullopt;
    };
    if (s.status == QLatin1String("Discharging")) {
        s.secondsToEmpty = kernelToEmpty ? kernelToEmpty
                           : s.energyNowMicrowattHours
                               ? secondsAt(s.energyNowMicrowattHours, s.powerMicrowatts)
                               : secondsAt(s.chargeNowMicroampHours, s.currentMicroamps);
    } else if (s.status == QLatin1String("Charging")) {
        s.secondsToFull =
            kernelToFull ? kernelToFull
            : s.energyNowMicrowattHours
                ? secondsAt(difference(s.energyFullMicrowattHours, s.energyNowMicrowattHours),
                            s.powerMicrowatts)
                : secondsAt(difference(s.chargeFullMicroampHours, s.chargeNowMicroampHours),
                            s.currentMicroamps);
    }
    return s;
}
