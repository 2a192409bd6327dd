// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <cmath>

// The arithmetic that turns two readings of a counter into a rate.
namespace Rates {

// Bytes per second, truncated. A pass without a usable elapsed time (none
// passed since the last one) or with an absurd quotient reads as no
// traffic.
inline quint64 rate(quint64 delta, double elapsedSeconds)
{
    if (!(elapsedSeconds > 0.0) || !std::isfinite(elapsedSeconds))
        return 0;
    const double quotient = static_cast<double>(delta) / elapsedSeconds;
    constexpr double limit = 18446744073709551616.0; // 2^64
    if (!(quotient < limit))
        return 0;
    return static_cast<quint64>(quotient);
}

// How far a counter moved; one that went back (a reset) moved nothing.
inline quint64 counterDelta(quint64 current, quint64 previous)
{
    return current >= previous ? current - previous : 0;
}

} // namespace Rates
