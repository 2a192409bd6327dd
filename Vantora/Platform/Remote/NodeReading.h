#pragma once

#include "ByteCounters.h"
#include "DiskCounters.h"
#include "DiskReading.h"
#include "MemoryReading.h"
#include "PressureReading.h"
#include "ProcessorTicks.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <cmath>
#include <optional>
#include <vector>

// Bytes read from and written to one block device since its host booted.
struct DeviceBytes
{
    quint64 read = 0;
    quint64 written = 0;

    friend bool operator==(const DeviceBytes&, const DeviceBytes&) = default;
};

// Seconds that tasks spent waiting for a resource since boot ("some") and
// that all non-idle tasks stalled at once ("full"), per resource. The CPU
// has no "full" figure on the kernels node_exporter reads it from.
struct PressureSeconds
{
    std::optional<double> cpuWaiting;
    std::optional<double> ioWaiting;
    std::optional<double> ioStalled;
    std::optional<double> memoryWaiting;
    std::optional<double> memoryStalled;

    friend bool operator==(const PressureSeconds&, const PressureSeconds&) = default;
};

// What one node_exporter reply says about its host, in the records that this
// machine's own readings use. A figure missing from the reply, or given as
// something no counter or size can be (NaN, infinite, negative, or one
// series given twice with two values), is absent.
struct NodeReading
{
    // Whether the reply held any of node_exporter's own metrics at all; a
    // reply without is something else's page.
    bool fromNodeExporter = false;
    // Why the reply's figures were not read, when they were not: it holds
    // more series, interfaces or disks than any host has. Empty otherwise.
    QString problem;

    std::optional<std::vector<ProcessorTicks>> processors;
    std::optional<MemoryReading> memory;
    std::optional<quint64> swapTotalBytes;
    std::optional<quint64> swapFreeBytes;
    // No figures and no error when the reply has none for "/".
    DiskReading rootFileSystem;
    // By interface name, loopback left out. node_exporter does not say
    // which links have a device behind them, so every one counts as such.
    InterfaceCounters network;
    // By device name.
    QHash<QString, DeviceBytes> disks;
    PressureSeconds pressure;

    // The disks' counters as this machine's readings give them; nothing
    // without any disk.
    std::optional<DiskCounters> diskCounters() const
    {
        if (disks.isEmpty())
            return std::nullopt;
        DiskCounters counters;
        for (auto it = disks.cbegin(); it != disks.cend(); ++it)
            counters.insert(it.key(), DiskByteCounters{it->read, it->written});
        return counters;
    }
    // The stall times in microseconds, as the kernel counts them; nothing
    // unless all three resources have them.
    std::optional<PressureReading> pressureReading() const
    {
        const PressureSeconds& p = pressure;
        if (!p.cpuWaiting || !p.memoryWaiting || !p.ioWaiting)
            return std::nullopt;
        const auto micro = [](double seconds) {
            const double us = std::round(seconds * 1e6);
            return us < 9223372036854775808.0 ? static_cast<quint64>(us) : quint64{0};
        };
        return PressureReading{micro(*p.cpuWaiting), micro(*p.memoryWaiting), micro(*p.ioWaiting)};
    }
};
