#pragma once

#include "ProcFile.h"
#include "SystemReader.h"

// The readings on Linux: /proc/stat, /proc/meminfo, statvfs("/") and the
// link statistics of getifaddrs(). It keeps the two /proc files open and
// reads them with pread(), which moves no offset, so its calls may run on
// any thread.
class LinuxSystemReader : public SystemReader
{
public:
    std::optional<std::vector<ProcessorTicks>> processorTicks() override;
    std::optional<MemoryReading> memory() override;
    DiskReading rootFileSystem() override;
    InterfaceCounters networkCounters() override;

private:
    const ProcFile m_stat{"/proc/stat"};
    const ProcFile m_meminfo{"/proc/meminfo"};
};
