// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Vantora.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

// Runs a monitor while its view is on screen: starts `monitor` when
// `shown` turns true and stops it when it turns false, so that every
// start has its stop and no monitor is started twice. Given another monitor
// while on screen, it stops the one it ran and starts the new one (the
// machine list changes monitors this way); a monitor destroyed while held is
// let go of.
//
// In QML, a runner left without a monitor when its declaration completes
// makes one on this machine, owned by the object that holds the runner.
class MonitorRunner : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Vantora* monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    // Whether the view that shows the monitor is on screen.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit MonitorRunner(QObject* parent = nullptr);
    // Stops the monitor it runs.
    ~MonitorRunner() override;

    Vantora* monitor() const { return m_monitor; }
    void setMonitor(Vantora* monitor);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    void classBegin() override;
    void componentComplete() override;

signals:
    void monitorChanged();
    void shownChanged();

private:
    // Starts or stops so that the monitor runs exactly while on screen.
    void sync();
    void stop();
    void monitorDestroyed();

    QPointer<Vantora> m_monitor;
    // The monitor started and not yet stopped; null for none.
    QPointer<Vantora> m_running;
    bool m_shown = false;
    // False while QML is still setting the runner's properties up.
    bool m_complete = true;
};
