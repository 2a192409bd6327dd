// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupReading.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <chrono>
#include <functional>

// The fallback for processes in no group of their own (a machine without
// systemd, a launcher that made no scope): a scan of procRoot's numbered
// folders, the processes grouped by executable name, their utime + stime
// and resident memory summed. Kernel threads are left out.
//
// covered(path) says whether a process in the cgroup v2 path belongs to a
// group read from cgroups already; a process with no v2 path is in none.
// Without covered (no groups), /proc/PID/cgroup is not read.
// A process found in a group, or a kernel thread, is passed over for the
// next few scans; one found in no group at two scans in a row has its
// stat read but not its cgroup for the next few. A process that ends between the two reads is
// skipped.
class ProcessGroupReader
{
public:
    using Covered = std::function<bool(QByteArrayView path)>;

    explicit ProcessGroupReader(QByteArray procRoot);

    // The groups, keys "exe:<name>", in key order; a failure when procRoot
    // cannot be listed.
    Reading<QList<GroupReading>> scan(std::chrono::steady_clock::time_point now,
                                      const Covered& covered);

private:
    const QByteArray m_procRoot;
    const quint64 m_microsecondsPerTick;
    const quint64 m_pageSize;
    // Processes found in a group, and kernel threads, by PID, with the
    // scans left before they are looked at again.
    QHash<int, int> m_passedOver;
    // Processes found in no group, with the scans left before their
    // cgroup is read again.
    QHash<int, int> m_outside;
};
