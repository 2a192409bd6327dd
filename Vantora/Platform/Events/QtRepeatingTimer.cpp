// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtRepeatingTimer.h"

QtRepeatingTimer::QtRepeatingTimer(std::chrono::milliseconds interval,
                                   std::function<void()> callback)
{
    // A precise timer keeps the once-a-second cadence steady instead of
    // letting it drift by up to 5% per tick.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(interval);
    QObject::connect(&m_timer, &QTimer::timeout, std::move(callback));
    m_timer.start();
}

void QtRepeatingTimer::invalidate()
{
    m_timer.stop();
}
