#pragma once

#include "RtnlLinkSocket.h"
#include "SystemReader.h"

#include <mutex>

// The readings on Linux: /proc/stat, /proc/meminfo, statvfs("/") and the
// links' 64-bit byte counters from a routing-socket dump, or from
// /proc/net/dev when that fails, with sysfs to tell which links have a
// device behind them. The network reading keeps its socket open between
// calls and runs one call at a time; the other readings hold no state. So
// every call may run on any thread, the network one beside the others.
class LinuxSystemReader : public SystemReader
{
public:
    std::optional<std::vector<ProcessorTicks>> processorTicks() override;
    std::optional<MemoryReading> memory() override;
    DiskReading rootFileSystem() override;
    InterfaceCounters networkCounters() override;

private:
    std::mutex m_networkMutex;
    RtnlLinkSocket m_links; // under m_networkMutex
};
