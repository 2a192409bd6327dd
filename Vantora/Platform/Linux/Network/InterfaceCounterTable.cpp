// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "InterfaceCounterTable.h"

#include <utility>

void InterfaceCounterTable::add(QByteArrayView name, quint64 rx, quint64 tx, bool physical)
{
    if (name.isEmpty() || name == "lo" || name == "lo0")
        return;
    addText(QString::fromUtf8(name), rx, tx, physical);
}

void InterfaceCounterTable::addText(const QString& name, quint64 rx, quint64 tx, bool physical)
{
    // Checked again because callers may come here directly, without add().
    if (name.isEmpty() || name == QLatin1String("lo") || name == QLatin1String("lo0"))
        return;
    // The first entry of a name creates its counters; later ones add to them, so 100 and 50
    // received bytes give 150.
    ByteCounters& counters = m_counters[name];
    counters.rx += rx;
    counters.tx += tx;
    counters.physical = counters.physical || physical;
}

InterfaceCounters InterfaceCounterTable::take()
{
    // Moves the map out and leaves an empty one behind.
    return std::exchange(m_counters, {});
}
