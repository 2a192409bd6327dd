// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MountTable.h"
#include "ProcFile.h"
#include "RtnlLinkSocket.h"
#include "SystemReader.h"

#include <QByteArray>

#include <mutex>

// The readings on Linux: /proc/stat, /proc/meminfo, statvfs("/") and the
// links' 64-bit byte counters from a routing-socket dump, or from
// /proc/net/dev when that fails, with sysfs to tell which links have a
// device behind them; /proc/self/mountinfo, read again only when the mounts
// change, and statvfs() of a mount point; and the sources of the readings in
// their own folders. It keeps the /proc files open and reads them with
// pread(), which moves no offset; the network reading keeps its socket open
// between calls and runs one call at a time, and so does the mount reading
// with what it keeps. So every call may run on any thread, the network one
// beside the others, and so may its sources'.
class LinuxSystemReader : public SystemReader
{
public:
    // The readings of this machine, or of trees of files shaped like /proc
    // and /sys found at procRoot and sysRoot (a test's fixtures).
    explicit LinuxSystemReader(const QByteArray& procRoot = "/proc",
                               const QString& sysRoot = QStringLiteral("/sys"));

    // A reading that fails says why: the file and the system's error, or
    // that the file made no sense.
    Reading<std::vector<ProcessorTicks>> processorTicks() override;
    Reading<MemoryReading> memory() override;
    Reading<DiskReading> rootFileSystem() override;
    Reading<InterfaceCounters> networkCounters() override;
    // One statistics request a named link on the routing socket, by the
    // index its last link dump gave; nothing before a link dump, after a
    // change of the links or when the socket fails (never /proc/net/dev,
    // which costs as much for a few links as for all).
    std::optional<InterfaceCounters> networkCountersOf(const QSet<QString>& names) override;
    Reading<QStringList> dataFileSystems() override;
    std::optional<bool> isMountPoint(const QString& path) override;
    Reading<DiskReading> fileSystem(const QString& mountPoint) override;

private:
    static std::size_t configuredProcessors();
    // A link that names no kind is taken for a device unless sysfs places it
    // among the virtual ones (when it knows the name at all).
    static void checkDevices(InterfaceCounters& counters);

    // The processors the system has, online or not: /proc/stat lists the
    // online ones only, so the last ones would go missing when offline.
    const std::size_t m_configuredProcessors = configuredProcessors();
    const QByteArray m_procRoot;
    const ProcFile m_stat;
    const ProcFile m_meminfo;
    std::mutex m_mountMutex;
    MountTable m_mounts; // under m_mountMutex
    std::mutex m_networkMutex;
    RtnlLinkSocket m_links; // under m_networkMutex
};
