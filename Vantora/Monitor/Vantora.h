// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundQueue.h"
#include "Clock.h"
#include "CpuSampler.h"
#include "DiskSampler.h"
#include "MainQueue.h"
#include "MemorySampler.h"
#include "NetworkSampler.h"
#include "PastReading.h"
#include "ReadingRecord.h"
#include "RepeatingTimer.h"
#include "Sample.h"
#include "SamplingPace.h"
#include "SectionSampler.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The monitor: samples CPU, memory, a file system's space, the network and
// the further sections once a second while running, and keeps the latest
// figures with a bounded history of each. Each section is a sampler of its
// own, which takes its reading, works it out, keeps its histories and
// publishes; a pass runs them in a fixed order (processors, memory, disk,
// the further sections in their list's order, then the network, whose work
// runs on a background queue). Everything published is written on the
// thread that owns the monitor, from updates posted to its event loop. A
// section's fields are all written before any of them is announced; each
// property's signal is followed by changed(). The further sections
// (SectionList) publish one snapshot each, found by their type
// (section<T>()) and announced by the sampler's one snapshotChanged(), then
// changed().
class Vantora : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double cpuUsage READ cpuUsage NOTIFY cpuUsageChanged)
    Q_PROPERTY(QList<Sample> cpuHistory READ cpuHistory NOTIFY cpuHistoryChanged)
    Q_PROPERTY(QList<double> cpuCoreUsages READ cpuCoreUsages NOTIFY cpuCoreUsagesChanged)
    Q_PROPERTY(QList<QList<Sample>> cpuCoreHistory READ cpuCoreHistory NOTIFY cpuCoreHistoryChanged)
    // Which processors are online, processor n at index n. An offline one
    // keeps its place and its history, which gains nothing while it is
    // offline; its entry in cpuCoreUsages is NaN.
    Q_PROPERTY(QList<bool> cpuCoreOnline READ cpuCoreOnline NOTIFY cpuCoreOnlineChanged)
    Q_PROPERTY(quint64 memoryUsed READ memoryUsed NOTIFY memoryUsedChanged)
    Q_PROPERTY(quint64 memoryFree READ memoryFree NOTIFY memoryFreeChanged)
    Q_PROPERTY(quint64 memoryTotal READ memoryTotal NOTIFY memoryTotalChanged)
    Q_PROPERTY(QList<Sample> memoryHistory READ memoryHistory NOTIFY memoryHistoryChanged)
    Q_PROPERTY(quint64 diskUsed READ diskUsed NOTIFY diskUsedChanged)
    Q_PROPERTY(quint64 diskFree READ diskFree NOTIFY diskFreeChanged)
    Q_PROPERTY(quint64 diskTotal READ diskTotal NOTIFY diskTotalChanged)
    Q_PROPERTY(QList<Sample> diskHistory READ diskHistory NOTIFY diskHistoryChanged)
    Q_PROPERTY(QList<NetworkStat> networkStats READ networkStats NOTIFY networkStatsChanged)
    Q_PROPERTY(NetworkHistory networkHistory READ networkHistory NOTIFY networkHistoryChanged)
    // Whether each section's figures stand for a reading: false until one
    // has succeeded, and again once it has failed failuresToUnavailable
    // passes in a row. The figures and histories keep their last values.
    Q_PROPERTY(bool cpuAvailable READ cpuAvailable NOTIFY cpuAvailableChanged)
    Q_PROPERTY(bool memoryAvailable READ memoryAvailable NOTIFY memoryAvailableChanged)
    Q_PROPERTY(bool diskAvailable READ diskAvailable NOTIFY diskAvailableChanged)
    // Why each section is not available ("/proc/stat: Permission denied",
    // "Not read yet"); empty while it is.
    Q_PROPERTY(QString cpuReason READ cpuReason NOTIFY cpuReasonChanged)
    Q_PROPERTY(QString memoryReason READ memoryReason NOTIFY memoryReasonChanged)
    Q_PROPERTY(QString diskReason READ diskReason NOTIFY diskReasonChanged)
    // The interfaces that the last network pass listed, by name, sorted, and
    // those of them with a device behind them.
    Q_PROPERTY(QStringList interfaces READ interfaces NOTIFY interfacesChanged)
    Q_PROPERTY(
        QStringList physicalInterfaces READ physicalInterfaces NOTIFY physicalInterfacesChanged)
    // The mount points of the mounted file systems that hold data, sorted,
    // "/" first; the one the disk figures follow ("/" unless set), and
    // whether it is mounted. Setting it starts diskHistory afresh.
    Q_PROPERTY(QStringList fileSystems READ fileSystems NOTIFY fileSystemsChanged)
    Q_PROPERTY(QString diskMountPoint READ diskMountPoint WRITE setDiskMountPoint NOTIFY
                   diskMountPointChanged)
    Q_PROPERTY(bool diskMounted READ diskMounted NOTIFY diskMountedChanged)

public:
    using NetworkHistory = NetworkSampler::History;

    static constexpr qsizetype maxHistory = SamplingPace::maxHistory;
    static constexpr std::chrono::milliseconds interval = SamplingPace::interval;
    static constexpr int failuresToUnavailable = ReadingRecord::failuresToUnavailable;

    // Samples the real machine.
    explicit Vantora(QObject* parent = nullptr);
    // Samples through the given readings and clock; tests pass fakes.
    Vantora(std::shared_ptr<SystemReader> reader, std::shared_ptr<Clock> clock,
            QObject* parent = nullptr);
    ~Vantora() override;

    double cpuUsage() const { return m_cpu.usage(); }
    const QList<Sample>& cpuHistory() const { return m_cpu.history(); }
    const QList<double>& cpuCoreUsages() const { return m_cpu.coreUsages(); }
    const QList<QList<Sample>>& cpuCoreHistory() const { return m_cpu.coreHistory(); }
    const QList<bool>& cpuCoreOnline() const { return m_cpu.coreOnline(); }
    quint64 memoryUsed() const { return m_memory.used(); }
    quint64 memoryFree() const { return m_memory.free(); }
    quint64 memoryTotal() const { return m_memory.total(); }
    const QList<Sample>& memoryHistory() const { return m_memory.history(); }
    quint64 diskUsed() const { return m_disk.used(); }
    quint64 diskFree() const { return m_disk.free(); }
    quint64 diskTotal() const { return m_disk.total(); }
    const QList<Sample>& diskHistory() const { return m_disk.history(); }
    const QList<NetworkStat>& networkStats() const { return m_network.stats(); }
    const NetworkHistory& networkHistory() const { return m_network.history(); }
    // The time of day of each pass that added to networkHistory, oldest
    // first; announced with networkHistoryChanged.
    const QList<Clock::TimePoint>& networkTimes() const { return m_network.times(); }
    bool cpuAvailable() const { return m_cpu.available(); }
    bool memoryAvailable() const { return m_memory.available(); }
    bool diskAvailable() const { return m_disk.available(); }
    const QString& cpuReason() const { return m_cpu.reason(); }
    const QString& memoryReason() const { return m_memory.reason(); }
    const QString& diskReason() const { return m_disk.reason(); }
    const QStringList& interfaces() const { return m_network.interfaces(); }
    const QStringList& physicalInterfaces() const { return m_network.physicalInterfaces(); }
    const QStringList& fileSystems() const { return m_disk.fileSystems(); }
    const QString& diskMountPoint() const { return m_disk.mountPoint(); }
    void setDiskMountPoint(const QString& mountPoint);
    bool diskMounted() const { return m_disk.mounted(); }
    // The section of type T that publishes one snapshot; nothing where the
    // monitor has none.
    template <typename T> const T* section() const
    {
        for (const SectionSampler* s : m_sections) {
            if (const auto* found = dynamic_cast<const T*>(s))
                return found;
        }
        return nullptr;
    }
    // The same, for the owner's thread to tell it what is shown or chosen.
    template <typename T> T* section()
    {
        return const_cast<T*>(std::as_const(*this).section<T>());
    }
    const std::vector<SectionSampler*>& sections() const { return m_sections; }
    // The interfaces whose figures count, which must be read at every pass:
    // nothing (the default) for every interface. Given a set, the monitor
    // reads the others only once in each 10 s interval of the coarse
    // history, at the last pass that falls in it (on a container host,
    // hundreds of veths that no figure counts cost the kernel about as much
    // to read as the rest of a pass). Between their reads their rates in
    // networkStats stand; at each read their series in networkHistory gain
    // a record for every pass since the last one, of the mean rate over
    // those seconds, so every series stays aligned with the others, and
    // their coarse history gains one reading over those seconds. Their
    // listing stands too: an interface that goes is seen gone at the next
    // full read, or at once when the reader hears that the links changed.
    // A change of the set reads every interface at the next pass.
    void setEveryPassInterfaces(std::optional<QSet<QString>> names);
    // Every series's coarse history, for the longer spans: fed at the same
    // writes as the histories, before their signals. The interfaces' zero
    // readings held back for a while go in first (see NetworkSpanFeed), so
    // what is read is whole; that is why the const one writes too.
    const SpanHistory& spans() const
    {
        m_network.settle(m_spans);
        return m_spans;
    }
    SpanHistory& spans()
    {
        m_network.settle(m_spans);
        return m_spans;
    }
    // The clock the monitor's times come from.
    std::shared_ptr<const Clock> clock() const { return m_clock; }
    // The reader's source of that kind (SystemReader::source()), for what
    // watches the machine without a pass (the pressures' triggers); null
    // where the reader has none.
    template <typename Source> Source* readerSource() const { return m_reader->source<Source>(); }

    // Runs one sampling pass at once, then one per second. Called again
    // while running, it starts a second timer and leaves the first running.
    Q_INVOKABLE void startMonitoring();
    // Stops the timer started last, if any. Updates already on their way
    // still land.
    Q_INVOKABLE void stopMonitoring();
    // Readings of the time before the monitor was made, oldest first (as a
    // server kept another machine's): they go into the histories and the
    // coarse history at once, as passes at their own times would have put
    // them, with the same arithmetic (loads from the ticks between two
    // readings, rates over the readings' own times). The first reading, and
    // each one after a gap, only starts the differences; one no newer than
    // the reading before it is passed over. The live passes then go on from
    // the last one. Only before the monitor's first reading of processors,
    // memory or disk, and only once: older readings cannot go behind newer
    // ones.
    void fill(const QList<PastReading>& readings);

    // A byte count as text in the user's locale, in multiples of 1024.
    Q_INVOKABLE static QString humanReadableBytes(quint64 bytes);

signals:
    void changed();
    void cpuUsageChanged();
    void cpuHistoryChanged();
    void cpuCoreUsagesChanged();
    void cpuCoreHistoryChanged();
    void cpuCoreOnlineChanged();
    void memoryUsedChanged();
    void memoryFreeChanged();
    void memoryTotalChanged();
    void memoryHistoryChanged();
    void diskUsedChanged();
    void diskFreeChanged();
    void diskTotalChanged();
    void diskHistoryChanged();
    void networkStatsChanged();
    void networkHistoryChanged();
    void cpuAvailableChanged();
    void memoryAvailableChanged();
    void diskAvailableChanged();
    void cpuReasonChanged();
    void memoryReasonChanged();
    void diskReasonChanged();
    void interfacesChanged();
    void physicalInterfacesChanged();
    void fileSystemsChanged();
    void diskMountPointChanged();
    void diskMountedChanged();

private:
    using Signal = void (Vantora::*)();
    // One pass's readings of the sections read on the owner's thread,
    // worked out as they were read, in the order they are published.
    struct PassReadings
    {
        CpuSampler::Reading cpu;
        MemorySampler::Reading memory;
        DiskSampler::Reading disk;
        // When the pass read.
        Clock::SteadyTimePoint at;
    };

    void updateMetrics();
    void publish(const PassReadings& readings);
    // The time a record made now is stamped with: the wall clock's, or the
    // past reading's while one is being put in.
    Clock::TimePoint sampleTime() const;
    // The time of day of a reading taken at a time of the monotonic clock.
    Clock::TimePoint wallTimeOf(Clock::SteadyTimePoint at) const;
    // Emits the signal of each field a publish wrote, in the order given.
    template <std::size_t N>
    void announceEach(unsigned changes, const std::pair<unsigned, Signal> (&order)[N]);
    void announceCpu(unsigned changes);
    void announceMemory(unsigned changes);
    void announceDisk(unsigned changes);
    void announceNetwork(unsigned changes);
    void announce(SectionSampler& section, bool changed);
    void updateNetwork();
    void publishNetwork(const NetworkPass& pass);

    void notify(Signal signal);
    // Runs many publishing steps with each signal held back, then emits
    // each of them once.
    template <typename F> void quietly(F&& publish);

    mutable SpanHistory m_spans;
    // While fill() publishes: the time of the reading it puts in, and the
    // signals held back until it is done.
    std::optional<Clock::TimePoint> m_pastTime;
    bool m_holdSignals = false;
    QList<Signal> m_heldSignals;
    QList<SectionSampler*> m_heldSections;
    bool m_filled = false;

    std::shared_ptr<SystemReader> m_reader;
    std::shared_ptr<Clock> m_clock;
    // The published fields' updates, on their way to this object's thread.
    // Ahead of the timers and the background queue, which post to it: it is
    // destroyed after them, dropping what they left.
    MainQueue m_mainQueue{this};
    std::unique_ptr<RepeatingTimer> m_timer;
    // Timers replaced by a second start without a stop; they keep firing.
    std::vector<std::unique_ptr<RepeatingTimer>> m_replacedTimers;

    // The sections, in the order a pass runs them. The network's readings
    // are taken on the background queue. Those that are objects are this
    // one's children, so that they live on its thread.
    CpuSampler m_cpu;
    MemorySampler m_memory;
    DiskSampler m_disk;
    // The further sections, this object's children.
    std::vector<SectionSampler*> m_sections;
    NetworkSampler m_network;
    // As last given to setEveryPassInterfaces().
    std::optional<QSet<QString>> m_everyPassInterfaces;

    // Last member: destroyed first, so background work has ended before the
    // fields it uses go away.
    BackgroundQueue m_background;
};
