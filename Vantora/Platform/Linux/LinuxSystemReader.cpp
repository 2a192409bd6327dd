#include "LinuxSystemReader.h"

#include "DiskStatsParser.h"
#include "FileSystemQuery.h"
#include "MemInfoParser.h"
#include "NetDevParser.h"
#include "PressureParser.h"
#include "ProcFile.h"
#include "ProcStatParser.h"
#include "SysBlock.h"
#include "SysClassNet.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

std::unique_ptr<SystemReader> SystemReader::forThisSystem()
{
    return std::make_unique<LinuxSystemReader>();
}

LinuxSystemReader::LinuxSystemReader(const QByteArray& procRoot)
    : m_procRoot(procRoot), m_stat(procRoot + "/stat"), m_meminfo(procRoot + "/meminfo"),
      m_diskstats(procRoot + "/diskstats"), m_cpuPressure(procRoot + "/pressure/cpu"),
      m_memoryPressure(procRoot + "/pressure/memory"), m_ioPressure(procRoot + "/pressure/io"),
      m_mounts(procRoot + "/self/mountinfo")
{}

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
        checkDevices(*counters);
        return *std::move(counters);
    }

    ProcFile::Text text;
    if (!ProcFile::read(QByteArray(m_procRoot + "/net/dev").constData(), text))
        return {};
    std::optional<InterfaceCounters> counters =
        NetDevParser::parse(QByteArrayView(text.constData(), text.size()));
    if (!counters)
        return {};
    for (auto it = counters->begin(); it != counters->end(); ++it)
        it->physical = SysClassNet::hasDevice(it.key()).value_or(false);
    return *std::move(counters);
}

std::optional<InterfaceCounters> LinuxSystemReader::networkCountersOf(const QSet<QString>& names)
{
    const std::lock_guard lock(m_networkMutex);
    std::optional<InterfaceCounters> counters = m_links.countersOf(names);
    if (counters)
        checkDevices(*counters);
    return counters;
}

void LinuxSystemReader::checkDevices(InterfaceCounters& counters)
{
    for (auto it = counters.begin(); it != counters.end(); ++it) {
        if (it->physical && SysClassNet::hasDevice(it.key()) == false)
            it->physical = false;
    }
}

std::optional<DiskCounters> LinuxSystemReader::diskCounters()
{
    ProcFile::Text text;
    if (!m_diskstats.read(text))
        return std::nullopt;
    std::optional<DiskCounters> devices =
        DiskStatsParser::parse(QByteArrayView(text.constData(), text.size()));
    if (!devices)
        return std::nullopt;

    const std::lock_guard lock(m_diskMutex);
    QHash<QString, bool> wholeDisks;
    wholeDisks.reserve(devices->size());
    for (auto it = devices->begin(); it != devices->end();) {
        const auto known = m_wholeDisks.constFind(it.key());
        const bool whole =
            known != m_wholeDisks.cend() ? known.value() : SysBlock::hasDevice(it.key());
        wholeDisks.insert(it.key(), whole);
        it = whole ? std::next(it) : devices->erase(it);
    }
    m_wholeDisks = std::move(wholeDisks);
    return devices;
}

std::optional<PressureReading> LinuxSystemReader::pressure()
{
    if (m_pressureMissing.load(std::memory_order_relaxed))
        return std::nullopt;
    bool missing = false;
    const auto someTotal = [&missing](const ProcFile& file) -> std::optional<quint64> {
        ProcFile::Text text;
        int error = 0;
        if (!file.read(text, &error)) {
            missing = error == ENOENT || error == EOPNOTSUPP;
            return std::nullopt;
        }
        return PressureParser::someTotal(QByteArrayView(text.constData(), text.size()));
    };
    const std::optional<quint64> cpu = someTotal(m_cpuPressure);
    const std::optional<quint64> memory = cpu ? someTotal(m_memoryPressure) : std::nullopt;
    const std::optional<quint64> io = memory ? someTotal(m_ioPressure) : std::nullopt;
    if (!io) {
        if (missing)
            m_pressureMissing.store(true, std::memory_order_relaxed);
        return std::nullopt;
    }
    return PressureReading{*cpu, *memory, *io};
}

std::optional<QStringList> LinuxSystemReader::dataFileSystems()
{
    const std::lock_guard lock(m_mountMutex);
    return m_mounts.dataFileSystems();
}

std::optional<bool> LinuxSystemReader::isMountPoint(const QString& path)
{
    const std::lock_guard lock(m_mountMutex);
    return m_mounts.isMountPoint(path);
}

DiskReading LinuxSystemReader::fileSystem(const QString& mountPoint)
{
    return FileSystemQuery::sizesOf(QFile::encodeName(mountPoint).constData());
}
