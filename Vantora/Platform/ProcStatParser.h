#pragma once

#include "ProcessorTicks.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

// Reads the per-processor "cpuN" lines of /proc/stat, in file order.
class ProcStatParser
{
public:
    // Nothing when the text is malformed or truncated.
    static std::optional<std::vector<ProcessorTicks>> parse(QByteArrayView text);
};
