#pragma once

#include "ProcessorTicks.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

// Reads the per-processor "cpuN" lines of /proc/stat, in file order (an
// offline processor is simply missing). Of each line's counters, user and
// nice are taken as they are, system gathers system, irq, softirq and
// steal, and idle gathers idle and iowait; guest time is already inside
// user and nice. Each is kept to its low 32 bits.
class ProcStatParser
{
public:
    // Nothing when the text is truncated (no final newline), has no cpuN
    // line, or a cpuN line has fewer than 8 counters or anything but
    // numbers.
    static std::optional<std::vector<ProcessorTicks>> parse(QByteArrayView text);
};
