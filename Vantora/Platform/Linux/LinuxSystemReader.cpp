// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinuxSystemReader.h"

#include "ErrorText.h"
#include "FileSystemQuery.h"
#include "GroupNamer.h"
#include "LinuxDiskActivitySource.h"
#include "LinuxFrequencySource.h"
#include "LinuxGpuSource.h"
#include "LinuxHeatSource.h"
#include "LinuxPowerSource.h"
#include "LinuxGroupsSource.h"
#include "LinuxPressureSource.h"
#include "LinuxPressureTriggerSource.h"
#include "MemInfoParser.h"
#include "NetDevParser.h"
#include "ProcFile.h"
#include "ProcStatParser.h"
#include "SysClassNet.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

// For a file the system would not let us read; senseless() is for one that was read but that its
// parser refused.
ReadingFailure unreadable(const ProcFile& file, int error)
{
    return ReadingFailure::failed(ErrorText::of(file.path(), error));
}

ReadingFailure senseless(const QByteArray& path)
{
    return ReadingFailure::failed(ErrorText::notUnderstood(path));
}

} // namespace

std::unique_ptr<SystemReader> SystemReader::forThisSystem()
{
    return std::make_unique<LinuxSystemReader>();
}

LinuxSystemReader::LinuxSystemReader(const QByteArray& procRoot, const QString& sysRoot)
    : m_procRoot(procRoot), m_stat(procRoot + "/stat"), m_meminfo(procRoot + "/meminfo"),
      m_mounts(procRoot + "/self/mountinfo")
{
    // The sources get the same roots as this reader, so a test's trees reach them too; the GPU
    // source needs both.
    addSource(std::make_shared<LinuxDiskActivitySource>(procRoot));
    addSource(std::make_shared<LinuxPressureSource>(procRoot));
    addSource(std::make_shared<LinuxPressureTriggerSource>(procRoot));
    addSource(std::make_shared<LinuxHeatSource>(sysRoot));
    addSource(std::make_shared<LinuxFrequencySource>(sysRoot));
    addSource(std::make_shared<LinuxPowerSource>(sysRoot));
    addSource(std::make_shared<LinuxGpuSource>(sysRoot, QString::fromLocal8Bit(procRoot)));
    addSource(std::make_shared<LinuxGroupsSource>(procRoot, GroupNamer::sessionDataDirs()));
}

Reading<std::vector<ProcessorTicks>> LinuxSystemReader::processorTicks()
{
    ProcFile::Text text;
    int error = 0;
    if (!m_stat.read(text, &error))
        return unreadable(m_stat, error);
    auto ticks = ProcStatParser::parse(QByteArrayView(text.constData(), text.size()));
    if (!ticks)
        return senseless(m_stat.path());
    // The list is only ever lengthened: with 8 configured and 6 parsed, entries 6 and 7 are added
    // as offline. A configured count of 0 adds nothing.
    if (ticks->size() < m_configuredProcessors)
        ticks->resize(m_configuredProcessors, ProcessorTicks{.online = false});
    return *std::move(ticks);
}

// Runs once, when the reader is constructed. sysconf() gives -1 on failure, which becomes 0, and
// the cap keeps the padding within what the parser allows for.
std::size_t LinuxSystemReader::configuredProcessors()
{
    const long count = ::sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? std::min(static_cast<std::size_t>(count),
                                static_cast<std::size_t>(ProcStatParser::maxProcessors))
                     : 0;
}

Reading<MemoryReading> LinuxSystemReader::memory()
{
    // Asked for first because the parser turns kilobytes into pages and gives nothing for a page
    // size of 0.
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return ReadingFailure::failed(QStringLiteral("the page size is not known"));
    ProcFile::Text text;
    int error = 0;
    if (!m_meminfo.read(text, &error))
        return unreadable(m_meminfo, error);
    std::optional<MemoryReading> memory = MemInfoParser::parse(
        QByteArrayView(text.constData(), text.size()), static_cast<quint64>(pageSize));
    if (!memory)
        return senseless(m_meminfo.path());
    return *memory;
}

Reading<DiskReading> LinuxSystemReader::rootFileSystem()
{
    return FileSystemQuery::sizesOf("/");
}

Reading<InterfaceCounters> LinuxSystemReader::networkCounters()
{
    // Held through the fallback as well, so calls that use the socket or /proc/net/dev run one
    // after another.
    const std::lock_guard lock(m_networkMutex);
    if (std::optional<InterfaceCounters> counters = m_links.dump()) {
        checkDevices(*counters);
        return *std::move(counters);
    }

    ProcFile::Text text;
    int error = 0;
    const QByteArray netDev = m_procRoot + "/net/dev";
    if (!ProcFile::read(netDev.constData(), text, &error))
        return ReadingFailure::failed(ErrorText::of(netDev, error));
    std::optional<InterfaceCounters> counters =
        NetDevParser::parse(QByteArrayView(text.constData(), text.size()));
    if (!counters)
        return senseless(netDev);
    // The parser marks every interface as not physical, so sysfs alone decides here. A name it
    // cannot tell about stays not physical, unlike in checkDevices().
    for (auto it = counters->begin(); it != counters->end(); ++it)
        it->physical = SysClassNet::hasDevice(it.key()).value_or(false);
    return *std::move(counters);
}

// An empty result is passed on as it is, without the fallback that networkCounters() has.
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
        // hasDevice() may give no answer, and an empty optional does not equal false, so only a
        // definite no clears the flag. The flag is never set here.
        if (it->physical && SysClassNet::hasDevice(it.key()) == false)
            it->physical = false;
    }
}

Reading<QStringList> LinuxSystemReader::dataFileSystems()
{
    // The table keeps state between calls, so this and isMountPoint() share one lock.
    const std::lock_guard lock(m_mountMutex);
    return m_mounts.dataFileSystems();
}

std::optional<bool> LinuxSystemReader::isMountPoint(const QString& path)
{
    const std::lock_guard lock(m_mountMutex);
    return m_mounts.isMountPoint(path);
}

Reading<DiskReading> LinuxSystemReader::fileSystem(const QString& mountPoint)
{
    // The encoded name is a temporary that lives until the whole expression ends, so the pointer
    // stays valid during the call.
    return FileSystemQuery::sizesOf(QFile::encodeName(mountPoint).constData());
}
