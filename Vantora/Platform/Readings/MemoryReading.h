// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// One reading of the machine's memory: its physical size and the kernel's
// page counts of free pages and of pages it can reclaim, and the size and
// free space of its swap (both 0 without swap).
struct MemoryReading
{
    quint64 physicalBytes = 0;
    quint64 freePages = 0;
    quint64 reclaimablePages = 0;
    quint64 pageSize = 0;
    quint64 swapTotalBytes = 0;
    quint64 swapFreeBytes = 0;

    friend bool operator==(const MemoryReading&, const MemoryReading&) = default;
};
