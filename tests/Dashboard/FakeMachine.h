#pragma once

#include "FakeClock.h"
#include "FakeSystemReader.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

// A monitor on fake readings and a fake clock, with cumulative counters
// that the test moves pass by pass: per-processor loads, memory, disk and
// per-interface byte counts.
class FakeMachine
{
public:
    std::shared_ptr<FakeSystemReader> reader = std::make_shared<FakeSystemReader>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<Vantora> monitor = std::make_unique<Vantora>(reader, clock);
    QSignalSpy networkPasses{monitor.get(), &Vantora::networkStatsChanged};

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

    // Waits until the given number of passes has been published in full:
    // the network update is the last of a pass to land.
    bool published(int passes)
    {
        return QTest::qWaitFor([&] { return networkPasses.count() >= passes; }, 5000) &&
               networkPasses.count() == passes;
    }
    // One more timer tick, one second later, published in full.
    bool tick()
    {
        const int before = static_cast<int>(networkPasses.count());
        clock->advance(std::chrono::milliseconds(1000));
        return published(before + 1);
    }

private:
    std::vector<ProcessorTicks> m_ticks;
    InterfaceCounters m_counters;
};
