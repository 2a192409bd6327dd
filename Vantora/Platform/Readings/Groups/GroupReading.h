// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupKind.h"
#include "Reading.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// One group of processes at one reading. Every figure is cumulative since
// the group was made (CPU, bytes read and written, stall times) or current
// (memory), and comes with the reason when it is missing: a controller not
// enabled for the group, or bound to a cgroup v1 hierarchy (a hybrid
// set-up), which asking again will not change (absent()), or a read that
// failed this time. A group's figures include its child cgroups' figures,
// so one app that forks is one group, counted once.
//
// Rates come from two readings of the same key: a group may be read less
// often than every pass (see CgroupReader), so each carries its own time.
struct GroupReading
{
    // The cgroup's path below the cgroup2 mount ("/system.slice/cups.service");
    // for a Process group, "exe:" and the executable's name. Stays the same
    // for as long as the group lives.
    QByteArray key;
    GroupKind kind = GroupKind::Other;
    // "Firefox", "cups", "3f2a9c81d0e4", "Session 3".
    QString name;
    // A freedesktop icon name from the app's desktop file; empty for others.
    QString iconName;
    // When the figures below were read (the steady clock).
    std::chrono::steady_clock::time_point readAt;

    // cpu.stat usage_usec; for a Process group, utime + stime of its live
    // processes, so it drops when one of them ends.
    Reading<quint64> cpuMicroseconds;
    // memory.current; for a Process group, its processes' resident bytes
    // summed (pages shared between them counted in each).
    Reading<quint64> memoryBytes;
    // io.stat rbytes and wbytes, summed over the devices.
    Reading<quint64> readBytes;
    Reading<quint64> writtenBytes;
    // The "some" totals of cpu.pressure, memory.pressure and io.pressure, in
    // microseconds.
    Reading<quint64> cpuStallMicroseconds;
    Reading<quint64> memoryStallMicroseconds;
    Reading<quint64> ioStallMicroseconds;
};
