// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MonitorRunner.h"

// Keeps at most one monitor running by comparing what should run with what does. The setters and
// componentComplete store their piece of state, then sync works out the wanted monitor and, where
// it differs from m_running, stops the old one and starts the new. From classBegin to
// componentComplete sync does nothing, so QML may set the properties in either order.
MonitorRunner::MonitorRunner(QObject* parent) : QObject(parent) {}

MonitorRunner::~MonitorRunner()
{
    stop();
}

void MonitorRunner::setMonitor(Vantora* monitor)
{
    if (m_monitor == monitor)
        return;
    if (m_monitor)
        disconnect(m_monitor, &QObject::destroyed, this, &MonitorRunner::monitorDestroyed);
    m_monitor = monitor;
    if (m_monitor)
        connect(m_monitor, &QObject::destroyed, this, &MonitorRunner::monitorDestroyed);
    sync();
    emit monitorChanged();
}

void MonitorRunner::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    sync();
    emit shownChanged();
}

void MonitorRunner::classBegin()
{
    m_complete = false;
}

void MonitorRunner::componentComplete()
{
    // Set before setMonitor, whose sync would otherwise return early and leave the new monitor
    // unstarted.
    m_complete = true;
    if (!m_monitor)
        setMonitor(new Vantora(parent() ? parent() : this));
    else
        sync();
}

void MonitorRunner::sync()
{
    if (!m_complete)
        return;
    Vantora* const wanted = m_shown ? m_monitor.data() : nullptr;
    if (m_running == wanted)
        return;
    // The old monitor is reached through m_running, since m_monitor may already name its
    // successor.
    stop();
    m_running = wanted;
    if (m_running)
        m_running->startMonitoring();
}

void MonitorRunner::stop()
{
    if (m_running)
        m_running->stopMonitoring();
    m_running = nullptr;
}

void MonitorRunner::monitorDestroyed()
{
    // Only the monitor held is followed, and both pointers read null by now.
    m_monitor = nullptr;
    m_running = nullptr;
    emit monitorChanged();
}
