// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MemoryReading.h"

#include <QByteArrayView>

#include <optional>

// Reads physical memory and page counts from the text of /proc/meminfo.
//
// physicalBytes is MemTotal. freePages is MemFree; reclaimablePages is what
// MemAvailable adds to it (none when it adds nothing), or on kernels
// without MemAvailable the Inactive figure. Free and inactive pages
// together are the available memory rounded down to whole pages, so the
// monitor's used memory is MemTotal - MemAvailable, as free(1) shows it.
// The swap figures are SwapTotal and SwapFree, 0 where they are missing;
// zram and zswap count in them as the kernel counts them.
class MemInfoParser
{
public:
    // Nothing when the text is truncated (no final newline), MemTotal or
    // MemFree is missing, a figure it reads is not a number of kB, or
    // pageSize is 0.
    static std::optional<MemoryReading> parse(QByteArrayView text, quint64 pageSize);
};
