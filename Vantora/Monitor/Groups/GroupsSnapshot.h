// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "GroupKind.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The figures that the groups of processes are ranked by, each beside the
// machine's own graph of it.
enum class GroupFigure
{
    Cpu,            // a share of all processors, in percent
    Memory,         // a share of the machine's memory, in percent
    DiskRead,       // bytes a second
    DiskWrite,      // bytes a second
    CpuPressure,    // the share of the time its tasks waited, in percent
    MemoryPressure, // the same for memory
    IoPressure,     // the same for I/O
};
inline constexpr int groupFigureCount = 7;

// One group as the monitor last published it. Rates are over the time
// between the group's last two readings: a group read less often than each
// pass keeps its rates until its next reading.
struct GroupFigures
{
    QByteArray key;
    GroupKind kind = GroupKind::Other;
    QString name;
    QString iconName;
    // Of all processors, in percent, as the machine's CPU figure is.
    double cpu = 0.0;
    // Resident bytes, and the same as a share of the machine's memory;
    // nothing where the system does not count them per group.
    std::optional<quint64> memoryBytes;
    double memoryShare = 0.0;
    std::optional<double> readRate;
    std::optional<double> writeRate;
    std::optional<double> cpuPressure;
    std::optional<double> memoryPressure;
    std::optional<double> ioPressure;
    // The CPU share at each of the last passes, oldest first.
    QList<double> cpuHistory;

    // The figure, 0 where it is not known.
    double figure(GroupFigure f) const;
    // Bytes read and written a second; nothing when neither is known.
    std::optional<double> ioRate() const;
};

// A group's name with one figure of it.
struct NamedFigure
{
    QString name;
    double value = 0.0;

    friend bool operator==(const NamedFigure&, const NamedFigure&) = default;
};

// The groups on top of each figure at one pass, the largest first (at most
// three, none at 0), stamped with the pass's wall time: the time of the
// machine's samples of the same pass.
struct GroupTops
{
    Clock::TimePoint wall;
    std::array<QList<NamedFigure>, groupFigureCount> of;

    const QList<NamedFigure>& operator[](GroupFigure f) const
    {
        return of[static_cast<std::size_t>(f)];
    }
};

// The groups of processes as last published: every group, the largest CPU
// share first, and the tops of each of the last passes, oldest first.
// available is false until the system gave a reading of its groups, and
// again while it gives none; reason says why. kept is false for a reader
// that keeps no groups at all (another machine without a process
// exporter), which has nothing of them to show.
struct GroupsSnapshot
{
    QList<GroupFigures> groups;
    QList<GroupTops> tops;
    bool available = false;
    bool kept = true;
    QString reason = QStringLiteral("Apps and services are not available");
};
