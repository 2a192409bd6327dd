/*
 * Gives the wall-clock time from the system clock and hands out repeating timers that are owned by
 * their caller.
 */
#include "SystemClock.h"

#include "QtRepeatingTimer.h"

Clock::TimePoint SystemClock::now() const
{
    return std::chrono::system_clock::now();
}

std::unique_ptr<RepeatingTimer> SystemClock::scheduleRepeating(std::chrono::milliseconds interval,
                                                               std::function<void()> callback)
{
    return std::make_unique<QtRepeatingTimer>(interval, std::move(callback));
}
