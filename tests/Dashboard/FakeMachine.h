#pragma once

#include "MonitorRig.h"

#include <cmath>
#include <vector>

// A monitor on fake readings and a fake clock, with cumulative counters
// that the test moves pass by pass: per-processor loads, memory, disk and
// per-interface byte counts.
class FakeMachine : public MonitorRig
{
public:
    // The loads the next pass reads, in percent, one per processor (to a
    // tenth of a percent). The first pass of a monitor reads zeros.
    void setLoads(const QList<double>& percents)
    {
        m_ticks.resize(static_cast<std::size_t>(percents.size()));
        for (qsizetype i = 0; i < percents.size(); ++i) {
            const auto busy = static_cast<qint32>(std::lround(percents[i] * 10.0));
            ProcessorTicks& t = m_ticks[static_cast<std::size_t>(i)];
            t.user += busy;
            t.idle += 1000 - busy;
        }
        reader->setProcessorTicks(m_ticks);
    }
    void setMemory(quint64 total, quint64 free)
    {
        reader->setMemory(MemoryReading{total, free / 4096, 0, 4096});
    }
    void setDisk(quint64 total, quint64 free) { reader->setDisk(DiskReading::sizes(total, free)); }
    // Adds to the cumulative byte counts: over one second these are the rates.
    void addTraffic(const QString& interfaceName, quint64 rx, quint64 tx)
    {
        ByteCounters& c = m_counters[interfaceName];
        c.rx += rx;
        c.tx += tx;
        reader->setNetwork(m_counters);
    }

private:
    std::vector<ProcessorTicks> m_ticks;
    InterfaceCounters m_counters;
};
