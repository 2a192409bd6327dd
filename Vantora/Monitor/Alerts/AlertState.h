// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AlertCondition.h"
#include "AlertEvent.h"
#include "Clock.h"

#include <optional>

// Where one condition stands, from the figures it was fed: whether it
// holds, since when, and the last figure. It is what the window shows of a
// condition; it is not kept between runs.
class AlertState
{
public:
    bool holds() const { return m_holds; }
    // Since when the figure has been past the threshold, for a condition
    // that holds.
    std::optional<Clock::SteadyTimePoint> since() const
    {
        return m_holds ? m_pastSince : std::nullopt;
    }
    std::optional<double> figure() const { return m_figure; }
    std::optional<Clock::SteadyTimePoint> lastFed() const { return m_lastFed; }

    // Takes the figure read at `at`; returns the start or end it makes.
    // A figure that comes more than maximumGap after the one before (the
    // monitor stopped, readings failed) starts the timing afresh: nothing
    // is known of the time between.
    std::optional<AlertEvent> feed(const AlertCondition& condition, double figure,
                                   Clock::SteadyTimePoint at);

    static constexpr std::chrono::seconds maximumGap{5};

private:
    bool m_holds = false;
    std::optional<double> m_figure;
    std::optional<Clock::SteadyTimePoint> m_lastFed;
    // The start of the run of figures past the threshold, and of the run
    // back past the margin while it holds.
    std::optional<Clock::SteadyTimePoint> m_pastSince;
    std::optional<Clock::SteadyTimePoint> m_clearSince;
};
