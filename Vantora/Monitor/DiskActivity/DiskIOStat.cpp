// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DiskIOStat.h"

#include "RandomUuid.h"

// Builds rate and gap records under new random ids; only the flag tells a gap from a disk that
// moved nothing.
DiskIOStat DiskIOStat::make(const QString& disk, quint64 readBps, quint64 writeBps)
{
    return DiskIOStat{RandomUuid::create(), disk, readBps, writeBps, false};
}

DiskIOStat DiskIOStat::makeGap(const QString& disk)
{
    return DiskIOStat{RandomUuid::create(), disk, 0, 0, true};
}
