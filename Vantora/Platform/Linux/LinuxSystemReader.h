#pragma once

#include "ProcFile.h"
#include "RtnlLinkSocket.h"
#include "SystemReader.h"

#include <mutex>

// The readings on Linux: /proc/stat, /proc/meminfo, statvfs("/") and the
// links' 64-bit byte counters from a routing-socket dump, or from
// /proc/net/dev when that fails, with sysfs to tell which links have a
// device behind them. It keeps the two /proc files open and reads them with
// pread(), which moves no offset; the network reading keeps its socket open
// between calls and runs one call at a time. So every call may run on any
// thread, the network one beside the others.
class LinuxSystemReader : public SystemReader
{
public:
    std::optional<std::vector<ProcessorTicks>> processorTicks() override;
    std::optional<MemoryReading> memory() override;
    DiskReading rootFileSystem() override;
    InterfaceCounters networkCounters() override;

private:
    static std::size_t configuredProcessors();

    // The processors the system has, online or not: /proc/stat lists the
    // online ones only, so the last ones would go missing when offline.
    const std::size_t m_configuredProcessors = configuredProcessors();
    const ProcFile m_stat{"/proc/stat"};
    const ProcFile m_meminfo{"/proc/meminfo"};
    std::mutex m_networkMutex;
    RtnlLinkSocket m_links; // under m_networkMutex
};
