// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class AlertEngine;
class DesktopNotifier;
struct AlertEvent;

// The engine's notifications on the desktop, one a condition under its id:
// a start says what holds, its figure and for how long ("CPU above 50 %",
// "62 % for 10 s"), an end what it is back to and how long it held; one
// the engine takes back is closed. A click on one asks for the window.
class AlertNotices : public QObject
{
    Q_OBJECT

public:
    AlertNotices(AlertEngine& engine, DesktopNotifier& notifier, QObject* parent = nullptr);

    // How long a condition's figure had held before the engine was told,
    // added to a start's hold: for a pressure, the kernel's window, which
    // it waits out itself. None by default.
    void setLeadTime(std::function<std::chrono::seconds(const QString& id)> leadTime)
    {
        m_leadTime = std::move(leadTime);
    }

signals:
    void windowWanted();

private:
    void show(const AlertEvent& event);

    AlertEngine& m_engine;
    DesktopNotifier& m_notifier;
    std::function<std::chrono::seconds(const QString&)> m_leadTime;
};
