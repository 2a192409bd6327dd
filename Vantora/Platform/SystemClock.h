#pragma once

#include "Clock.h"

// The real wall clock, with timers on the Qt event loop.
class SystemClock : public Clock
{
public:
    TimePoint now() const override;
    std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds interval,
                                                      std::function<void()> callback) override;
};
