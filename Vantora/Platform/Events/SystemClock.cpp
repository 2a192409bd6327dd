// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemClock.h"

#include "QtRepeatingTimer.h"

Clock::TimePoint SystemClock::now() const
{
    return std::chrono::system_clock::now();
}

// CLOCK_MONOTONIC on Linux: it stands still while the machine sleeps, so
// the first reading after a resume covers only the time awake around it.
Clock::SteadyTimePoint SystemClock::steadyNow() const
{
    return std::chrono::steady_clock::now();
}

std::unique_ptr<RepeatingTimer> SystemClock::scheduleRepeating(std::chrono::milliseconds interval,
                                                               std::function<void()> callback)
{
    return std::make_unique<QtRepeatingTimer>(interval, std::move(callback));
}
