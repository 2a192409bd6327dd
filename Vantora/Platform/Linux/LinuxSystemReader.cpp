#include "LinuxSystemReader.h"

#include "FileSystemQuery.h"
#include "MemInfoParser.h"
#include "NetDevParser.h"
#include "ProcFile.h"
#include "ProcStatParser.h"
#include "SysClassNet.h"

#include <algorithm>
#include <memory>
#include <unistd.h>

std::unique_ptr<SystemReader> SystemReader::forThisSystem()
{
    return std::make_unique<LinuxSystemReader>();
}

std::optional<std::vector<ProcessorTicks>> LinuxSystemReader::processorTicks()
{
    ProcFile::Text text;
    if (!m_stat.read(text))
        return std::nullopt;
    auto ticks = ProcStatParser::parse(QByteArrayView(text.constData(), text.size()));
    if (ticks && ticks->size() < m_configuredProcessors)
        ticks->resize(m_configuredProcessors, ProcessorTicks{.online = false});
    return ticks;
}

std::size_t LinuxSystemReader::configuredProcessors()
{
    const long count = ::sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? std::min(static_cast<std::size_t>(count),
                                static_cast<std::size_t>(ProcStatParser::maxProcessors))
                     : 0;
}

std::optional<MemoryReading> LinuxSystemReader::memory()
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return std::nullopt;
    ProcFile::Text text;
    if (!m_meminfo.read(text))
        return std::nullopt;
    return MemInfoParser::parse(QByteArrayView(text.constData(), text.size()),
                                static_cast<quint64>(pageSize));
}

DiskReading LinuxSystemReader::rootFileSystem()
{
    return FileSystemQuery::sizesOf("/");
}

InterfaceCounters LinuxSystemReader::networkCounters()
{
    const std::lock_guard lock(m_networkMutex);
    if (std::optional<InterfaceCounters> counters = m_links.dump()) {
        // A link that names no kind is taken for a device unless sysfs
        // places it among the virtual ones (when it knows the name at all).
        for (auto it = counters->begin(); it != counters->end(); ++it) {
            if (it->physical && SysClassNet::hasDevice(it.key()) == false)
                it->physical = false;
        }
        return *std::move(counters);
    }

    ProcFile::Text text;
    if (!ProcFile::read("/proc/net/dev", text))
        return {};
    std::optional<InterfaceCounters> counters =
        NetDevParser::parse(QByteArrayView(text.constData(), text.size()));
    if (!counters)
        return {};
    for (auto it = counters->begin(); it != counters->end(); ++it)
        it->physical = SysClassNet::hasDevice(it.key()).value_or(false);
    return *std::move(counters);
}
