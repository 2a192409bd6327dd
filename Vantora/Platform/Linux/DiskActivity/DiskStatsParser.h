// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskCounters.h"

#include <QByteArrayView>

#include <optional>

// Reads the bytes read and written per block device from the text of
// /proc/diskstats: a line a device, "major minor name" and at least eleven
// counters, of which the third is the sectors read and the seventh the
// sectors written (fields 6 and 10 of the line). A sector there is always
// 512 bytes, whatever the device's own sector size. Every device is kept,
// partitions and virtual ones too: telling the whole disks apart is sysfs's
// part (SysBlock). A name listed twice keeps its first line.
class DiskStatsParser
{
public:
    // Nothing when the text is truncated (no final newline) or a line lacks
    // its name or eleven counters, or holds anything but numbers that fit in
    // 64 bits. An empty text is no devices.
    static std::optional<DiskCounters> parse(QByteArrayView text);
};
