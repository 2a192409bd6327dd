// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"

// The real wall clock and the system's monotonic clock, with timers on the
// Qt event loop.
class SystemClock : public Clock
{
public:
    TimePoint now() const override;
    SteadyTimePoint steadyNow() const override;
    std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds interval,
                                                      std::function<void()> callback) override;
};
