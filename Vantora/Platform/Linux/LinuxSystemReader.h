#pragma once

#include "MountTable.h"
#include "ProcFile.h"
#include "RtnlLinkSocket.h"
#include "SystemReader.h"

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <mutex>

// The readings on Linux: /proc/stat, /proc/meminfo, statvfs("/") and the
// links' 64-bit byte counters from a routing-socket dump, or from
// /proc/net/dev when that fails, with sysfs to tell which links have a
// device behind them; /proc/diskstats with /sys/block to tell the whole
// disks; /proc/pressure/{cpu,memory,io}; /proc/self/mountinfo, read again
// only when the mounts change, and statvfs() of a mount point. It keeps the
// /proc files open and reads them with pread(), which moves no offset; the
// network reading keeps its socket open between calls and runs one call at
// a time, and so do the disk and mount readings with what they keep. So
// every call may run on any thread, the network one beside the others.
class LinuxSystemReader : public SystemReader
{
public:
    // The readings of this machine, or of a tree of files shaped like
    // /proc found at procRoot (a test's fixtures).
    explicit LinuxSystemReader(const QByteArray& procRoot = "/proc");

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
    Reading<DiskCounters> diskCounters() override;
    // Once a pressure file is absent (a kernel without pressure stall
    // information) or the kernel says it is switched off (booted with
    // psi=0), nothing for good, without trying again. A file that is there
    // but could not be read or made no sense this time is read again at
    // the next call. Absent pressure is a failure marked absent.
    Reading<PressureReading> pressure() override;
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
    const ProcFile m_diskstats;
    const ProcFile m_cpuPressure;
    const ProcFile m_memoryPressure;
    const ProcFile m_ioPressure;
    std::atomic<bool> m_pressureMissing{false};
    // Why, once it is; written before m_pressureMissing is set.
    QString m_pressureMissingReason;
    std::mutex m_diskMutex;
    // Whether each block device listed last time is a whole disk; a name
    // is asked about once while it stays listed.
    QHash<QString, bool> m_wholeDisks; // under m_diskMutex
    std::mutex m_mountMutex;
    MountTable m_mounts; // under m_mountMutex
    std::mutex m_networkMutex;
    RtnlLinkSocket m_links; // under m_networkMutex
};
