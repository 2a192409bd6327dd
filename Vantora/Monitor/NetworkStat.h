// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

// One network interface's receive and send rates, in bytes per second, or
// a gap: a pass without a reading (another machine silent), whose rates
// read 0 and are drawn as no bar. Equality compares the interface name,
// both rates and whether it is a gap, never the id.
class NetworkStat
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QString interface READ interfaceName CONSTANT)
    Q_PROPERTY(quint64 rxBps READ rxBps CONSTANT)
    Q_PROPERTY(quint64 txBps READ txBps CONSTANT)

public:
    NetworkStat() = default;
    NetworkStat(const QString& interfaceName, quint64 rxBps, quint64 txBps);
    static NetworkStat gap(const QString& interfaceName);

    QUuid id() const { return m_id; }
    // "interface" is a macro on some toolchains, hence the longer C++ name.
    const QString& interfaceName() const { return m_interface; }
    quint64 rxBps() const { return m_rxBps; }
    quint64 txBps() const { return m_txBps; }
    bool isGap() const { return m_gap; }

    friend bool operator==(const NetworkStat& a, const NetworkStat& b)
    {
        return a.m_interface == b.m_interface && a.m_rxBps == b.m_rxBps && a.m_txBps == b.m_txBps &&
               a.m_gap == b.m_gap;
    }

private:
    QUuid m_id;
    QString m_interface;
    quint64 m_rxBps = 0;
    quint64 m_txBps = 0;
    bool m_gap = false;
};

Q_DECLARE_METATYPE(NetworkStat)
