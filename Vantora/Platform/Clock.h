#pragma once

#include "RepeatingTimer.h"

#include <chrono>
#include <functional>
#include <memory>

// Wall-clock time and repeating timers. now() may be called from any thread;
// timers are scheduled and fire on the calling (main) thread.
class Clock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    virtual std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds interval,
                                                              std::function<void()> callback) = 0;
};
