// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlertState.h"

// Times two runs of figures, one past the threshold and one back past the margin, and returns an
// event when either has lasted the hold. A figure that breaks a run resets it; with a hold of 0
// the first fitting figure is enough.
std::optional<AlertEvent> AlertState::feed(const AlertCondition& condition, double figure,
                                           Clock::SteadyTimePoint at)
{
    // Must be worked out before m_lastFed is overwritten. A gap restarts the run being timed but
    // does not end a condition that holds.
    const bool gap = m_lastFed && (at < *m_lastFed || at - *m_lastFed > maximumGap);
    m_lastFed = at;
    m_figure = figure;
    const std::chrono::seconds hold(condition.holdSeconds);
    const auto secondsSince = [&](Clock::SteadyTimePoint from) {
        return std::chrono::duration_cast<std::chrono::seconds>(at - from);
    };

    if (!m_holds) {
        if (!condition.isPast(figure)) {
            m_pastSince.reset();
            return std::nullopt;
        }
        if (!m_pastSince || gap)
            m_pastSince = at;
        if (at - *m_pastSince < hold)
            return std::nullopt;
        m_holds = true;
        m_clearSince.reset();
        return AlertEvent{condition.id(), true, figure, secondsSince(*m_pastSince), at};
    }

    if (!condition.isClear(figure)) {
        m_clearSince.reset();
        return std::nullopt;
    }
    if (!m_clearSince || gap)
        m_clearSince = at;
    if (at - *m_clearSince < hold)
        return std::nullopt;
    // Past from 0 s, clear from 60 s, with a hold of 10 s: the end comes at 70 s and reports 60 s
    // held.
    const AlertEvent ended{
        condition.id(), false, figure,
        std::chrono::duration_cast<std::chrono::seconds>(*m_clearSince - *m_pastSince), at};
    m_holds = false;
    m_pastSince.reset();
    m_clearSince.reset();
    return ended;
}
