// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskActivitySource.h"
#include "GroupsSource.h"
#include "PressureSource.h"
#include "PressureTriggerSource.h"
#include "SystemReader.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

// Readings set by the test, each a value or a failure with its reason
// (std::nullopt: one with no reason). Every reading returns what was set
// last; the
// network one may be called from the monitor's background thread, so all
// state sits behind a mutex. onNetworkRead, when set, runs inside that call
// on the background thread (to hold a pass in flight, say). The disk
// counters, pressure and the groups of processes come from sources of its
// own, set the same way (the groups: not kept until set, as another
// machine's without a process exporter, over one processor), and so do the
// pressure watches, which stall only when the test says so (stall()); made
// with Sources::None, it has none of them, as a reader that does not take
// them.
class FakeSystemReader : public SystemReader
{
public:
    enum class Sources
    {
        All,
        None
    };
    explicit FakeSystemReader(Sources sources = Sources::All)
    {
        if (sources == Sources::None)
            return;
        addSource(std::make_shared<DiskActivity>(*this));
        addSource(std::make_shared<Pressure>(*this));
        addSource(m_triggers);
        addSource(std::make_shared<Groups>(*this));
    }

    // A pressure watch armed, as the system took it.
    struct Watch
    {
        PressureWatch::Resource resource;
        std::chrono::microseconds stall;
        std::chrono::microseconds window;
        QPointer<PressureWatch> watch;
    };
    // The watches armed so far, those let go too (their watch null).
    const std::vector<Watch>& pressureWatches() const { return m_triggers->watches; }
    // Each live watch on the resource says that it stalled.
    void stall(PressureWatch::Resource resource)
    {
        for (const Watch& w : m_triggers->watches)
            if (w.resource == resource && w.watch)
                emit w.watch->stalled();
    }
    // Watches refused from now on, for this reason; none: taken.
    void setWatchesRefused(const QString& reason) { m_triggers->refused = reason; }

    void setProcessorTicks(Reading<std::vector<ProcessorTicks>> ticks)
    {
        QMutexLocker lock(&m_mutex);
        m_ticks = std::move(ticks);
    }
    void setMemory(Reading<MemoryReading> memory)
    {
        QMutexLocker lock(&m_mutex);
        m_memory = memory;
    }
    void setDisk(Reading<DiskReading> disk)
    {
        QMutexLocker lock(&m_mutex);
        m_disk = std::move(disk);
    }
    void setNetwork(InterfaceCounters counters)
    {
        QMutexLocker lock(&m_mutex);
        m_network = std::move(counters);
    }
    void setNetworkFailure(const ReadingFailure& failure)
    {
        QMutexLocker lock(&m_mutex);
        m_network = failure;
    }
    // The time the network counters say they were taken at; none: during
    // the call, as this machine's are.
    void setNetworkTakenAt(std::optional<std::chrono::steady_clock::time_point> takenAt)
    {
        QMutexLocker lock(&m_mutex);
        m_networkTakenAt = takenAt;
    }
    void setDiskCounters(Reading<DiskCounters> counters)
    {
        QMutexLocker lock(&m_mutex);
        m_diskCounters = std::move(counters);
    }
    void setPressure(Reading<PressureReading> pressure)
    {
        QMutexLocker lock(&m_mutex);
        m_pressure = pressure;
    }
    void setGroups(Reading<GroupsReading> groups, int processors = 1)
    {
        QMutexLocker lock(&m_mutex);
        m_groups = std::move(groups);
        m_processors = processors;
    }
    // Whether the last reading of the groups asked for a process scan.
    bool groupsScannedProcesses() const
    {
        QMutexLocker lock(&m_mutex);
        return m_scannedProcesses;
    }
    void setDataFileSystems(Reading<QStringList> mountPoints)
    {
        QMutexLocker lock(&m_mutex);
        m_fileSystems = std::move(mountPoints);
    }
    // The paths where something is mounted, of any type; none: the reader
    // can't tell, as the remote readers.
    void setMountPoints(std::optional<QStringList> paths)
    {
        QMutexLocker lock(&m_mutex);
        m_mountPoints = std::move(paths);
    }
    // The reading of the file system mounted at mountPoint; "/" reads what
    // setDisk() set unless given one of its own here.
    void setFileSystem(const QString& mountPoint, Reading<DiskReading> disk)
    {
        QMutexLocker lock(&m_mutex);
        m_fileSystemReadings.insert(mountPoint, std::move(disk));
    }
    // What the passes from now on start with; New unless set.
    void setPassReadings(PassReadings readings)
    {
        QMutexLocker lock(&m_mutex);
        m_passReadings = readings;
    }
    // Whether networkCountersOf() answers, with the named interfaces of
    // what setNetwork() set; by default it can't, as the remote readers.
    void setNetworkInPart(bool answers)
    {
        QMutexLocker lock(&m_mutex);
        m_networkInPart = answers;
    }
    void setOnNetworkRead(std::function<void()> hook)
    {
        QMutexLocker lock(&m_mutex);
        m_onNetworkRead = std::move(hook);
    }

    int readCount() const { return m_reads.load(); }
    int networkReadCount() const { return m_networkReads.load(); }
    // Calls of networkCountersOf(), answered or not.
    int partialNetworkReadCount() const { return m_partialNetworkReads.load(); }
    // The mount points the monitor asked fileSystem() about, in order.
    QStringList fileSystemQueries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_fileSystemQueries;
    }

    PassReadings beginPass() override
    {
        QMutexLocker lock(&m_mutex);
        return m_passReadings;
    }
    Reading<std::vector<ProcessorTicks>> processorTicks() override
    {
        ++m_reads;
        QMutexLocker lock(&m_mutex);
        return m_ticks;
    }
    Reading<MemoryReading> memory() override
    {
        ++m_reads;
        QMutexLocker lock(&m_mutex);
        return m_memory;
    }
    Reading<DiskReading> rootFileSystem() override
    {
        ++m_reads;
        QMutexLocker lock(&m_mutex);
        return m_disk;
    }
    Reading<QStringList> dataFileSystems() override
    {
        ++m_reads;
        QMutexLocker lock(&m_mutex);
        return m_fileSystems;
    }
    std::optional<bool> isMountPoint(const QString& path) override
    {
        QMutexLocker lock(&m_mutex);
        if (!m_mountPoints)
            return std::nullopt;
        return m_mountPoints->contains(path);
    }
    Reading<DiskReading> fileSystem(const QString& mountPoint) override
    {
        ++m_reads;
        QMutexLocker lock(&m_mutex);
        m_fileSystemQueries.append(mountPoint);
        const auto found = m_fileSystemReadings.constFind(mountPoint);
        if (found != m_fileSystemReadings.cend())
            return found.value();
        return mountPoint == QStringLiteral("/") ? m_disk : DiskReading{};
    }
    Reading<InterfaceCounters> networkCounters() override { return readNetwork(nullptr); }
    std::optional<InterfaceCounters> networkCountersOf(const QSet<QString>& names) override
    {
        ++m_partialNetworkReads;
        QMutexLocker lock(&m_mutex);
        if (!m_networkInPart)
            return std::nullopt;
        InterfaceCounters counters;
        if (!m_network)
            return std::nullopt;
        for (const QString& name : names) {
            const auto found = m_network->constFind(name);
            if (found != m_network->cend())
                counters.insert(name, found.value());
        }
        return counters;
    }
    TimedInterfaceCounters timedNetworkCounters() override
    {
        std::optional<std::chrono::steady_clock::time_point> takenAt;
        Reading<InterfaceCounters> counters = readNetwork(&takenAt);
        return {std::move(counters), takenAt};
    }

private:
    class PressureTriggers : public PressureTriggerSource
    {
    public:
        std::unique_ptr<PressureWatch> watch(PressureWatch::Resource resource,
                                             std::chrono::microseconds stall,
                                             std::chrono::microseconds window,
                                             QString* error) override
        {
            if (!refused.isEmpty()) {
                if (error)
                    *error = refused;
                return nullptr;
            }
            auto made = std::make_unique<PressureWatch>();
            watches.push_back({resource, stall, window, made.get()});
            return made;
        }
        std::vector<Watch> watches;
        QString refused;
    };
    std::shared_ptr<PressureTriggers> m_triggers = std::make_shared<PressureTriggers>();

    class DiskActivity : public DiskActivitySource
    {
    public:
        explicit DiskActivity(FakeSystemReader& reader) : m_reader(reader) {}
        Reading<DiskCounters> diskCounters() override
        {
            ++m_reader.m_reads;
            QMutexLocker lock(&m_reader.m_mutex);
            return m_reader.m_diskCounters;
        }

    private:
        FakeSystemReader& m_reader;
    };
    class Pressure : public PressureSource
    {
    public:
        explicit Pressure(FakeSystemReader& reader) : m_reader(reader) {}
        Reading<PressureReading> pressure() override
        {
            ++m_reader.m_reads;
            QMutexLocker lock(&m_reader.m_mutex);
            return m_reader.m_pressure;
        }

    private:
        FakeSystemReader& m_reader;
    };

    class Groups : public GroupsSource
    {
    public:
        explicit Groups(FakeSystemReader& reader) : m_reader(reader) {}
        // A group set with no readAt is read at the pass's time.
        Reading<GroupsReading> groups(std::chrono::steady_clock::time_point now,
                                      bool scanProcesses) override
        {
            QMutexLocker lock(&m_reader.m_mutex);
            m_reader.m_scannedProcesses = scanProcesses;
            if (!m_reader.m_groups)
                return m_reader.m_groups;
            GroupsReading stamped = *m_reader.m_groups;
            for (GroupReading& g : stamped.groups) {
                if (g.readAt == std::chrono::steady_clock::time_point{})
                    g.readAt = now;
            }
            return stamped;
        }
        int processors() override
        {
            QMutexLocker lock(&m_reader.m_mutex);
            return m_reader.m_processors;
        }

    private:
        FakeSystemReader& m_reader;
    };

    // The counters and their time, taken together: once networkReadCount()
    // has grown, what the test sets next is the next reading's.
    Reading<InterfaceCounters>
    readNetwork(std::optional<std::chrono::steady_clock::time_point>* takenAt)
    {
        ++m_reads;
        std::function<void()> hook;
        Reading<InterfaceCounters> counters;
        {
            QMutexLocker lock(&m_mutex);
            hook = m_onNetworkRead;
            counters = m_network;
            if (takenAt)
                *takenAt = m_networkTakenAt;
        }
        if (hook)
            hook();
        ++m_networkReads;
        return counters;
    }

    mutable QMutex m_mutex;
    PassReadings m_passReadings = PassReadings::New;
    Reading<std::vector<ProcessorTicks>> m_ticks;
    Reading<MemoryReading> m_memory;
    Reading<DiskReading> m_disk = DiskReading{};
    Reading<InterfaceCounters> m_network = InterfaceCounters{};
    std::optional<std::chrono::steady_clock::time_point> m_networkTakenAt;
    Reading<DiskCounters> m_diskCounters;
    Reading<PressureReading> m_pressure;
    Reading<GroupsReading> m_groups = ReadingFailure::notKept();
    int m_processors = 1;
    bool m_scannedProcesses = false;
    Reading<QStringList> m_fileSystems;
    std::optional<QStringList> m_mountPoints;
    QHash<QString, Reading<DiskReading>> m_fileSystemReadings;
    QStringList m_fileSystemQueries;
    std::function<void()> m_onNetworkRead;
    bool m_networkInPart = false;
    std::atomic<int> m_partialNetworkReads{0};
    std::atomic<int> m_reads{0};
    std::atomic<int> m_networkReads{0};
};
