// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"

#include <functional>
#include <memory>
#include <vector>

// The real clocks, with timers that fire only when fire() is called, so
// a benchmark can run the monitor's passes back to back. With a step set,
// each fire() moves both clocks on by it first, so that passes run back to
// back still fall as far apart as the timer would place them.
class ManualClock : public Clock
{
public:
    TimePoint now() const override
    {
        return std::chrono::time_point_cast<TimePoint::duration>(std::chrono::system_clock::now() +
                                                                 m_ahead);
    }
    SteadyTimePoint steadyNow() const override
    {
        return std::chrono::time_point_cast<SteadyTimePoint::duration>(
            std::chrono::steady_clock::now() + m_ahead);
    }

    void setStep(std::chrono::nanoseconds step) { m_step = step; }

    std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds,
                                                      std::function<void()> callback) override
    {
        m_callbacks.push_back(std::move(callback));
        return std::make_unique<NullTimer>();
    }

    void fire()
    {
        m_ahead += m_step;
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
    std::chrono::nanoseconds m_step{0};
    std::chrono::nanoseconds m_ahead{0};
};
