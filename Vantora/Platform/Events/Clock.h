// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RepeatingTimer.h"

#include <chrono>
#include <functional>
#include <memory>

// The time of day, the time that passes, and repeating timers. now() is the
// wall clock, which the user, NTP or a resume may set anywhere; steadyNow()
// only ever moves forward, at the pace of real seconds, whatever the wall
// clock does, so it is what elapsed times come from. Both may be called from
// any thread; timers are scheduled and fire on the calling (main) thread.
class Clock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using SteadyTimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    virtual SteadyTimePoint steadyNow() const = 0;
    virtual std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds interval,
                                                              std::function<void()> callback) = 0;
};
