// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskActivitySource.h"
#include "ProcFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>

// The whole disks' byte counters from /proc/diskstats (kept open, read with
// pread()), with /sys/block to tell the whole disks, asked once a name
// while it stays listed. One call at a time runs, on any thread.
class LinuxDiskActivitySource : public DiskActivitySource
{
public:
    // The file of a tree shaped like /proc at procRoot.
    explicit LinuxDiskActivitySource(const QByteArray& procRoot);

    // A reading that fails says why: the file and the system's error, or
    // that the file made no sense.
    Reading<DiskCounters> diskCounters() override;

private:
    const ProcFile m_diskstats;
    std::mutex m_mutex;
    // Whether each block device listed last time is a whole disk.
    QHash<QString, bool> m_wholeDisks; // under m_mutex
};
