#pragma once

#include "SystemReader.h"

// The readings on Linux: /proc/stat, /proc/meminfo, statvfs("/") and the
// link statistics of getifaddrs(). Holds no state, so its calls may run on
// any thread.
class LinuxSystemReader : public SystemReader
{
public:
    std::optional<std::vector<ProcessorTicks>> processorTicks() override;
    std::optional<MemoryReading> memory() override;
    DiskReading rootFileSystem() override;
    InterfaceCounters networkCounters() override;
};
