#pragma once

#include "Clock.h"

#include <functional>
#include <memory>
#include <vector>

// The real clocks, with timers that fire only when fire() is called, so
// a benchmark can run the monitor's passes back to back.
class ManualClock : public Clock
{
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    SteadyTimePoint steadyNow() const override { return std::chrono::steady_clock::now(); }

    std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds,
                                                      std::function<void()> callback) override
    {
        m_callbacks.push_back(std::move(callback));
        return std::make_unique<NullTimer>();
    }

    void fire()
    {
        for (const auto& callback : m_callbacks)
            callback();
    }

private:
    class NullTimer : public RepeatingTimer
    {
    public:
        void invalidate() override {}
    };

    std::vector<std::function<void()>> m_callbacks;
};
