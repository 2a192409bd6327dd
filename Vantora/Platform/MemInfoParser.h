#pragma once

#include "MemoryReading.h"

#include <QByteArrayView>

#include <optional>

// Reads physical memory and page counts from the text of /proc/meminfo.
class MemInfoParser
{
public:
    // Nothing when the text is malformed or truncated, or pageSize is 0.
    static std::optional<MemoryReading> parse(QByteArrayView text, quint64 pageSize);
};
