// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// Cumulative bytes read from and written to one disk since it appeared.
struct DiskByteCounters
{
    quint64 readBytes = 0;
    quint64 writtenBytes = 0;

    friend bool operator==(const DiskByteCounters&, const DiskByteCounters&) = default;
};

// Disk name ("sda", "nvme0n1") to its cumulative counters.
using DiskCounters = QHash<QString, DiskByteCounters>;
