// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MonitorRig.h"

#include <cmath>
#include <vector>

// A monitor on fake readings and a fake clock, with cumulative counters
// that the test moves pass by pass: per-processor loads, memory, disk and
// per-interface byte counts, swap, per-disk byte counts and stall times.
class FakeMachine : public MonitorRig
{
public:
    using MonitorRig::MonitorRig;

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
        m_memory.physicalBytes = total;
        m_memory.freePages = free / 4096;
        m_memory.pageSize = 4096;
        reader->setMemory(m_memory);
    }
    // Swap's size and free space; a size of 0 is no swap.
    void setSwap(quint64 total, quint64 free)
    {
        m_memory.swapTotalBytes = total;
        m_memory.swapFreeBytes = free;
        reader->setMemory(m_memory);
    }
    void setDisk(quint64 total, quint64 free) { reader->setDisk(DiskReading::sizes(total, free)); }
    // Adds to the cumulative byte counts: over one second these are the rates.
    // `physical`: whether a device is behind the interface.
    void addTraffic(const QString& interfaceName, quint64 rx, quint64 tx, bool physical = false)
    {
        ByteCounters& c = m_counters[interfaceName];
        c.rx += rx;
        c.tx += tx;
        c.physical = physical;
        reader->setNetwork(m_counters);
    }

    // Adds to a disk's cumulative byte counts: over one second, its rates.
    void addDiskTraffic(const QString& disk, quint64 read, quint64 written)
    {
        DiskByteCounters& c = m_disks[disk];
        c.readBytes += read;
        c.writtenBytes += written;
        reader->setDiskCounters(m_disks);
    }
    void removeDisk(const QString& disk)
    {
        m_disks.remove(disk);
        reader->setDiskCounters(m_disks);
    }
    // Adds to the stall times, in percent of one second.
    void addPressure(double cpu, double memory, double io)
    {
        m_pressure.cpuMicroseconds += static_cast<quint64>(std::llround(cpu * 10'000));
        m_pressure.memoryMicroseconds += static_cast<quint64>(std::llround(memory * 10'000));
        m_pressure.ioMicroseconds += static_cast<quint64>(std::llround(io * 10'000));
        reader->setPressure(m_pressure);
    }

private:
    MemoryReading m_memory;
    DiskCounters m_disks;
    PressureReading m_pressure;
    std::vector<ProcessorTicks> m_ticks;
    InterfaceCounters m_counters;
};
