// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ProcessorTicks.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

// Reads the per-processor "cpuN" lines of /proc/stat into a list indexed
// by N. The kernel leaves an offline processor's line out; its place in
// the list is kept, marked offline (one past the highest listed number
// cannot be told from one that does not exist, and is not there). Of each
// line's counters, user and
// nice are taken as they are, system gathers system, irq, softirq and
// steal, and idle gathers idle and iowait; guest time is already inside
// user and nice. Each is kept to its low 32 bits.
class ProcStatParser
{
public:
    // The highest processor number taken; the kernel's limit.
    static constexpr int maxProcessors = 8192;

    // Nothing when the text is truncated (no final newline), has no cpuN
    // line, or a cpuN line has fewer than 8 counters or anything but
    // numbers, a number of maxProcessors or more, or one listed twice.
    static std::optional<std::vector<ProcessorTicks>> parse(QByteArrayView text);
};
