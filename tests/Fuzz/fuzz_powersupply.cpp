// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the power supply uevent parser. Beyond the
// sanitizers' own checks: a supply comes only from text that ends in a
// newline and names it and its type; its capacity is a share, its draw and
// times are never negative, and a time left is given only while charging
// or discharging.

#include "PowerSupplyParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto s = PowerSupplyParser::parse(text);
    if (!s)
        return 0;
    if (text.back() != '\n' || s->name.isEmpty() || s->type.isEmpty())
        std::abort();
    if (s->capacityPercent && (*s->capacityPercent < 0 || *s->capacityPercent > 100))
        std::abort();
    if ((s->watts && !(*s->watts >= 0)) || (s->secondsToEmpty && *s->secondsToEmpty < 0) ||
        (s->secondsToFull && *s->secondsToFull < 0))
        std::abort();
    if ((s->secondsToEmpty && s->status != QLatin1String("Discharging")) ||
        (s->secondsToFull && s->status != QLatin1String("Charging")))
        std::abort();
    return 0;
}
