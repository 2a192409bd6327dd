// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class MonitorViewModel;
Q_MOC_INCLUDE("MonitorViewModel.h")

// Which of the hardware sections the machine has, for the page to make
// only those boxes: temperatures, power, a graphics card, the processors'
// clock. Each is false until the monitor's reading says the machine has
// it, and for good where it has none, so that nothing is shown for
// hardware that is absent.
class HardwarePresence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MonitorViewModel* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool temperatures READ temperatures NOTIFY changed)
    Q_PROPERTY(bool power READ power NOTIFY changed)
    Q_PROPERTY(bool gpu READ gpu NOTIFY changed)
    Q_PROPERTY(bool frequency READ frequency NOTIFY changed)
    // Any of them.
    Q_PROPERTY(bool any READ any NOTIFY changed)

public:
    using QObject::QObject;
    ~HardwarePresence() override;

    MonitorViewModel* view() const { return m_view; }
    void setView(MonitorViewModel* view);

    bool temperatures() const { return m_temperatures; }
    bool power() const { return m_power; }
    bool gpu() const { return m_gpu; }
    bool frequency() const { return m_frequency; }
    bool any() const { return m_temperatures || m_power || m_gpu || m_frequency; }

signals:
    void viewChanged();
    void changed();

private:
    // Follows the view model's monitor, whichever it is now.
    void followMonitor();
    void read();

    MonitorViewModel* m_view = nullptr;
    QMetaObject::Connection m_monitorConnection;
    QList<QMetaObject::Connection> m_connections;
    bool m_temperatures = false;
    bool m_power = false;
    bool m_gpu = false;
    bool m_frequency = false;
};
