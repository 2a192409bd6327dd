/*
 * Sums byte counters per interface name, skipping empty and loopback names, until take() hands the
 * sums over and leaves the table empty.
 */
#include "InterfaceCounterTable.h"

#include <utility>

void InterfaceCounterTable::add(QByteArrayView name, quint64 rx, quint64 tx, bool physical)
{
    if (name.isEmpty() || name == "lo" || name == "lo0")
        return;
    ByteCounters& counters = m_counters[QString::fromUtf8(name)];
    counters.rx += rx;
    counters.tx += tx;
    counters.physical = counters.physical || physical;
}

InterfaceCounters InterfaceCounterTable::take()
{
    return std::exchange(m_counters, {});
}
