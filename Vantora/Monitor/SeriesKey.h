// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QHashFunctions>
#include <QLatin1String>
#include <QString>

#include <array>
#include <compare>
#include <optional>

// The groups of series that the coarse history keeps, each by a stable name:
// the name the history file keeps it under, which must never change. The
// first twelve are in the order of their names, so that the file lists
// their series as it always has; later groups follow in the order they
// came. The groups' tops are kept by a group's name, which a build that
// does not know them reads past.
enum class SeriesGroup : quint8
{
    Core, // a processor's load, by number
    Cpu,  // the overall load
    CpuPressure,
    Disk,      // the space in use of a file system, by mount point
    DiskRead,  // a disk's read rate by name; the total with no name
    DiskWrite, // the same for writes
    Download,  // an interface's receive rate by name; the total with no name
    IoPressure,
    Memory,
    MemoryPressure,
    Swap,
    Upload,      // an interface's send rate by name; the total with no name
    Temperature, // a sensor's °C by its key; the hottest's with no name
    Frequency,   // the processors' average clock in MHz
    Battery,     // the battery's charge in percent
    GpuBusy,     // a card's busy share by its name ("card0")
    // A group of processes's share of the machine's CPU, memory, disk reads
    // and writes (bytes a second) and its pressures, by the group's name,
    // kept for the few groups on top at each pass (see GroupsSampler).
    GroupCpu,
    GroupMemory,
    GroupDiskRead,
    GroupDiskWrite,
    GroupCpuPressure,
    GroupMemoryPressure,
    GroupIoPressure,
};

namespace SeriesGroups {

inline constexpr std::array<const char*, 23> names = {
    "core",        "cpu",        "cpuPressure",    "disk",           "diskRead",
    "diskWrite",   "download",   "ioPressure",     "memory",         "memoryPressure",
    "swap",        "upload",     "temperature",    "frequency",      "battery",
    "gpuBusy",     "groupCpu",   "groupMemory",    "groupDiskRead",  "groupDiskWrite",
    "groupCpuPressure", "groupMemoryPressure", "groupIoPressure"};

inline QLatin1String name(SeriesGroup group)
{
    return QLatin1String(names[static_cast<std::size_t>(group)]);
}

// The group of a stable name; nothing for a name that no group has.
inline std::optional<SeriesGroup> fromName(QByteArrayView name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == QByteArrayView(names[i]))
            return static_cast<SeriesGroup>(i);
    }
    return std::nullopt;
}

} // namespace SeriesGroups

// Names one series of the coarse history: its group and, within a group of
// many, which one (a processor's number, an interface's name); empty for a
// group of one, and for the total of a group of many.
struct SeriesKey
{
    SeriesGroup group;
    QString name;

    friend bool operator==(const SeriesKey&, const SeriesKey&) = default;
    friend std::strong_ordering operator<=>(const SeriesKey& a, const SeriesKey& b)
    {
        if (a.group != b.group)
            return a.group <=> b.group;
        return QString::compare(a.name, b.name) <=> 0;
    }
};

inline size_t qHash(const SeriesKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<quint8>(key.group), key.name);
}
