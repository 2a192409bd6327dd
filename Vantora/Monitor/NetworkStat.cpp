// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NetworkStat.h"

#include "RandomUuid.h"

// Builds one interface's rate record with its own id; a gap has zero rates, so only its flag sets
// it apart from idle.
NetworkStat::NetworkStat(const QString& interfaceName, quint64 rxBps, quint64 txBps)
    : m_id(RandomUuid::create()), m_interface(interfaceName), m_rxBps(rxBps), m_txBps(txBps)
{}

NetworkStat NetworkStat::gap(const QString& interfaceName)
{
    NetworkStat out(interfaceName, 0, 0);
    out.m_gap = true;
    return out;
}
