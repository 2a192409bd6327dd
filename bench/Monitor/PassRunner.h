// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ManualClock.h"
#include "Vantora.h"

#include <QEventLoop>
#include <QObject>

#include <memory>

// Runs one full sampling pass of a monitor and returns once all of it has
// been published, the network update from the background thread included.
// Waits in the event loop, so the main thread sleeps while the background
// part runs and CPU time is not spent spinning.
class PassRunner
{
public:
    explicit PassRunner(std::shared_ptr<SystemReader> reader)
        : m_clock(std::make_shared<ManualClock>()), m_monitor(std::move(reader), m_clock)
    {
        QObject::connect(&m_monitor, &Vantora::networkStatsChanged, &m_loop, &QEventLoop::quit);
        m_monitor.startMonitoring();
        m_loop.exec();
    }

    void pass()
    {
        m_clock->fire();
        m_loop.exec();
    }

    const Vantora& monitor() const { return m_monitor; }
    Vantora& monitor() { return m_monitor; }
    ManualClock& clock() { return *m_clock; }

private:
    std::shared_ptr<ManualClock> m_clock;
    Vantora m_monitor;
    QEventLoop m_loop;
};
