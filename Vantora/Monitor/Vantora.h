#pragma once

#include "BackgroundQueue.h"
#include "ByteCounters.h"
#include "CPUUsageHelper.h"
#include "Clock.h"
#include "DiskIOStat.h"
#include "MainQueue.h"
#include "NetworkPass.h"
#include "NetworkSpanFeed.h"
#include "NetworkStat.h"
#include "PastReading.h"
#include "RepeatingTimer.h"
#include "Sample.h"
#include "SpaceUse.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The monitor: samples CPU, memory, the root file system and the network
// once a second while running, and keeps the latest figures with a bounded
// history of each. Every published property is written on the thread that
// owns the monitor, from updates posted to its event loop; each write emits
// the property's own signal and then changed().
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
    // The interfaces that the last network pass listed, by name, sorted, and
    // those of them with a device behind them.
    Q_PROPERTY(QStringList interfaces READ interfaces NOTIFY interfacesChanged)
    Q_PROPERTY(
        QStringList physicalInterfaces READ physicalInterfaces NOTIFY physicalInterfacesChanged)
    // Swap: used is the size less the free space; a size of 0 means no swap,
    // and the history (the share in use) gains a record only while there is
    // some.
    Q_PROPERTY(quint64 swapUsed READ swapUsed NOTIFY swapUsedChanged)
    Q_PROPERTY(quint64 swapFree READ swapFree NOTIFY swapFreeChanged)
    Q_PROPERTY(quint64 swapTotal READ swapTotal NOTIFY swapTotalChanged)
    Q_PROPERTY(QList<Sample> swapHistory READ swapHistory NOTIFY swapHistoryChanged)
    // Read and write rates of the whole disks, one record a disk sorted by
    // name, with a history a disk; the disks' names, sorted.
    Q_PROPERTY(QList<DiskIOStat> diskActivity READ diskActivity NOTIFY diskActivityChanged)
    Q_PROPERTY(DiskActivityHistory diskActivityHistory READ diskActivityHistory NOTIFY
                   diskActivityHistoryChanged)
    Q_PROPERTY(QStringList disks READ disks NOTIFY disksChanged)
    // The share of the last interval, in percent, in which some task waited
    // for a processor, for memory or for I/O; pressureAvailable is false
    // until the system gave a reading.
    Q_PROPERTY(double cpuPressure READ cpuPressure NOTIFY cpuPressureChanged)
    Q_PROPERTY(double memoryPressure READ memoryPressure NOTIFY memoryPressureChanged)
    Q_PROPERTY(double ioPressure READ ioPressure NOTIFY ioPressureChanged)
    Q_PROPERTY(
        QList<Sample> cpuPressureHistory READ cpuPressureHistory NOTIFY cpuPressureHistoryChanged)
    Q_PROPERTY(QList<Sample> memoryPressureHistory READ memoryPressureHistory NOTIFY
                   memoryPressureHistoryChanged)
    Q_PROPERTY(
        QList<Sample> ioPressureHistory READ ioPressureHistory NOTIFY ioPressureHistoryChanged)
    Q_PROPERTY(bool pressureAvailable READ pressureAvailable NOTIFY pressureAvailableChanged)
    // The mount points of the mounted file systems that hold data, sorted,
    // "/" first; the one the disk figures follow ("/" unless set), and
    // whether it is mounted. Setting it starts diskHistory afresh.
    Q_PROPERTY(QStringList fileSystems READ fileSystems NOTIFY fileSystemsChanged)
    Q_PROPERTY(QString diskMountPoint READ diskMountPoint WRITE setDiskMountPoint NOTIFY
                   diskMountPointChanged)
    Q_PROPERTY(bool diskMounted READ diskMounted NOTIFY diskMountedChanged)

public:
    using NetworkHistory = QMap<QString, QList<NetworkStat>>;
    using DiskActivityHistory = QMap<QString, QList<DiskIOStat>>;

    static constexpr qsizetype maxHistory = 30;
    static constexpr std::chrono::milliseconds interval{1000};
    static constexpr int failuresToUnavailable = 3;

    // Samples the real machine.
    explicit Vantora(QObject* parent = nullptr);
    // Samples through the given readings and clock; tests pass fakes.
    Vantora(std::shared_ptr<SystemReader> reader, std::shared_ptr<Clock> clock,
            QObject* parent = nullptr);
    ~Vantora() override;

    double cpuUsage() const { return m_cpuUsage; }
    const QList<Sample>& cpuHistory() const { return m_cpuHistory; }
    const QList<double>& cpuCoreUsages() const { return m_cpuCoreUsages; }
    const QList<QList<Sample>>& cpuCoreHistory() const { return m_cpuCoreHistory; }
    const QList<bool>& cpuCoreOnline() const { return m_cpuCoreOnline; }
    quint64 memoryUsed() const { return m_memoryUsed; }
    quint64 memoryFree() const { return m_memoryFree; }
    quint64 memoryTotal() const { return m_memoryTotal; }
    const QList<Sample>& memoryHistory() const { return m_memoryHistory; }
    quint64 diskUsed() const { return m_diskUsed; }
    quint64 diskFree() const { return m_diskFree; }
    quint64 diskTotal() const { return m_diskTotal; }
    const QList<Sample>& diskHistory() const { return m_diskHistory; }
    const QList<NetworkStat>& networkStats() const { return m_networkStats; }
    const NetworkHistory& networkHistory() const { return m_networkHistory; }
    // The time of day of each pass that added to networkHistory, oldest
    // first, as many as a series holds at most. The series are aligned at
    // their newest end, so the last is that of every series' newest record.
    // Announced with networkHistoryChanged.
    const QList<Clock::TimePoint>& networkTimes() const { return m_networkTimes; }
    bool cpuAvailable() const { return m_cpuAvailable; }
    bool memoryAvailable() const { return m_memoryAvailable; }
    bool diskAvailable() const { return m_diskAvailable; }
    const QStringList& interfaces() const { return m_interfaces; }
    const QStringList& physicalInterfaces() const { return m_physicalInterfaces; }
    quint64 swapUsed() const { return m_swapUsed; }
    quint64 swapFree() const { return m_swapFree; }
    quint64 swapTotal() const { return m_swapTotal; }
    const QList<Sample>& swapHistory() const { return m_swapHistory; }
    const QList<DiskIOStat>& diskActivity() const { return m_diskActivity; }
    const DiskActivityHistory& diskActivityHistory() const { return m_diskActivityHistory; }
    // The same for diskActivityHistory, announced with its signal.
    const QList<Clock::TimePoint>& diskActivityTimes() const { return m_diskActivityTimes; }
    const QStringList& disks() const { return m_disks; }
    double cpuPressure() const { return m_cpuPressure; }
    double memoryPressure() const { return m_memoryPressure; }
    double ioPressure() const { return m_ioPressure; }
    const QList<Sample>& cpuPressureHistory() const { return m_cpuPressureHistory; }
    const QList<Sample>& memoryPressureHistory() const { return m_memoryPressureHistory; }
    const QList<Sample>& ioPressureHistory() const { return m_ioPressureHistory; }
    bool pressureAvailable() const { return m_pressureAvailable; }
    const QStringList& fileSystems() const { return m_fileSystems; }
    const QString& diskMountPoint() const { return m_diskMountPoint; }
    void setDiskMountPoint(const QString& mountPoint);
    bool diskMounted() const { return m_diskMounted; }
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
        m_networkSpans.settle(m_spans);
        return m_spans;
    }
    SpanHistory& spans()
    {
        m_networkSpans.settle(m_spans);
        return m_spans;
    }
    // The clock the monitor's times come from.
    std::shared_ptr<const Clock> clock() const { return m_clock; }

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
    void interfacesChanged();
    void physicalInterfacesChanged();
    void swapUsedChanged();
    void swapFreeChanged();
    void swapTotalChanged();
    void swapHistoryChanged();
    void diskActivityChanged();
    void diskActivityHistoryChanged();
    void disksChanged();
    void cpuPressureChanged();
    void memoryPressureChanged();
    void ioPressureChanged();
    void cpuPressureHistoryChanged();
    void memoryPressureHistoryChanged();
    void ioPressureHistoryChanged();
    void pressureAvailableChanged();
    void fileSystemsChanged();
    void diskMountPointChanged();
    void diskMountedChanged();

private:
    void updateMetrics();
    // The time a record made now is stamped with: the wall clock's, or the
    // past reading's while one is being put in.
    Clock::TimePoint sampleTime() const;
    // The time of day of a reading taken at a time of the monotonic clock.
    Clock::TimePoint wallTimeOf(Clock::SteadyTimePoint at) const;
    void publishCPU(const CpuLoad& load, Clock::SteadyTimePoint at);
    // Memory, and the swap figures from the same reading.
    std::optional<SpaceUse> readMemory(std::optional<SpaceUse>& swap) const;
    static std::optional<SpaceUse> memoryUse(const std::optional<MemoryReading>& reading,
                                             std::optional<SpaceUse>& swap);
    void publishMemory(const SpaceUse& memory, Clock::SteadyTimePoint at);
    std::optional<SpaceUse> readDisk(const QString& mountPoint) const;
    static std::optional<SpaceUse> diskUse(const DiskReading& reading);
    void publishDisk(const SpaceUse& disk, Clock::SteadyTimePoint at);

    struct PressureShares
    {
        double cpu = 0.0;
        double memory = 0.0;
        double io = 0.0;
    };
    // What a pass reads besides the processors, memory, the chosen file
    // system and the network, worked out on the main thread as it reads.
    struct MoreReadings
    {
        std::optional<SpaceUse> swap;
        std::optional<QList<DiskIOStat>> diskActivity;
        QStringList disks; // their names, sorted
        bool pressureAvailable = false;
        std::optional<PressureShares> pressure;
        std::optional<QStringList> fileSystems;
        QString mountPoint; // the file system chosen when reading
        bool mounted = false;
        // When the pass read, and the seconds the disk rates cover.
        Clock::SteadyTimePoint at;
        double diskElapsed = 0.0;
    };
    // Rates since the last reading, one a disk in name order, and the names.
    std::optional<QList<DiskIOStat>> takeDiskRates(QStringList& names);
    std::optional<QList<DiskIOStat>> diskRates(const std::optional<DiskCounters>& counters,
                                               Clock::SteadyTimePoint now, QStringList& names);
    // Shares of the time since the last reading; available tells whether
    // the system gave a reading at all.
    std::optional<PressureShares> takePressureShares(bool& available);
    std::optional<PressureShares> pressureShares(const std::optional<PressureReading>& reading,
                                                 Clock::SteadyTimePoint now);
    // Whether anything is mounted at mountPoint, as the reader tells or
    // else as the last listing of data file systems shows.
    bool isMounted(const QString& mountPoint) const;
    // chosen: the readings were made for the file system still chosen.
    void publishMore(const MoreReadings& more, bool chosen);
    void publishDiskActivity(const QList<DiskIOStat>& list, const QStringList& names,
                             Clock::SteadyTimePoint at, double elapsed);
    void publishPressure(const PressureShares& shares, Clock::SteadyTimePoint at);
    void updateNetwork();
    InterfaceCounters getNetworkCounters() const;

    // The background thread's side of a network pass: the counted
    // interfaces alone when that will do, else all of them. Nothing when
    // the pass has no counters to show (see fill()).
    std::optional<NetworkPass> takeNetworkPass();
    // Whether this pass must read every interface, for the coarse history's
    // interval that ends before the next pass, or one that ended unread.
    bool fullReadDue(Clock::SteadyTimePoint now) const;
    // The counted interfaces' rates from their counters read at `now`;
    // nothing when the reading lacks one the last listing has or has one it
    // lacks (the links changed: read them all).
    std::optional<NetworkPass> partialPass(const InterfaceCounters& counters,
                                           Clock::SteadyTimePoint now);
    std::optional<NetworkPass> takeFullPass();
    // The rates of every interface from counters taken at `now`; background
    // thread only.
    NetworkPass networkRates(InterfaceCounters counters, Clock::SteadyTimePoint now);
    // The network side of fill(), on the background thread: each reading
    // with the time it was taken and whether it only starts the rates.
    struct PastCounters
    {
        InterfaceCounters counters;
        Clock::SteadyTimePoint at;
        bool starts = false;
    };
    void fillNetwork(const std::vector<PastCounters>& readings);
    void publishNetwork(const NetworkPass& pass);
    // The series of the interfaces read at every pass gain a record each.
    void publishPartialHistory(const NetworkPass& pass);

    template <typename T> void write(T& field, T value, void (Vantora::*signal)());
    void notify(void (Vantora::*signal)());
    // Runs many publishing steps with each signal held back, then emits
    // each of them once.
    template <typename F> void quietly(F&& publish);

    double m_cpuUsage = 0.0;
    QList<Sample> m_cpuHistory;
    QList<double> m_cpuCoreUsages;
    QList<QList<Sample>> m_cpuCoreHistory;
    QList<bool> m_cpuCoreOnline;
    quint64 m_memoryUsed = 0;
    quint64 m_memoryFree = 0;
    quint64 m_memoryTotal = 0;
    QList<Sample> m_memoryHistory;
    quint64 m_diskUsed = 0;
    quint64 m_diskFree = 0;
    quint64 m_diskTotal = 0;
    QList<Sample> m_diskHistory;
    QList<NetworkStat> m_networkStats;
    NetworkHistory m_networkHistory;
    QList<Clock::TimePoint> m_networkTimes;
    bool m_cpuAvailable = false;
    bool m_memoryAvailable = false;
    bool m_diskAvailable = false;
    QStringList m_interfaces;
    QStringList m_physicalInterfaces;
    quint64 m_swapUsed = 0;
    quint64 m_swapFree = 0;
    quint64 m_swapTotal = 0;
    QList<Sample> m_swapHistory;
    QList<DiskIOStat> m_diskActivity;
    DiskActivityHistory m_diskActivityHistory;
    QList<Clock::TimePoint> m_diskActivityTimes;
    QStringList m_disks;
    double m_cpuPressure = 0.0;
    double m_memoryPressure = 0.0;
    double m_ioPressure = 0.0;
    QList<Sample> m_cpuPressureHistory;
    QList<Sample> m_memoryPressureHistory;
    QList<Sample> m_ioPressureHistory;
    bool m_pressureAvailable = false;
    QStringList m_fileSystems;
    QString m_diskMountPoint = QStringLiteral("/");
    bool m_diskMounted = true;
    mutable SpanHistory m_spans;
    mutable NetworkSpanFeed m_networkSpans;
    // The interfaces of the last listing that published its names.
    InterfaceCounters m_lastListing;
    // While fill() publishes: the time of the reading it puts in, and the
    // signals held back until it is done.
    std::optional<Clock::TimePoint> m_pastTime;
    bool m_holdSignals = false;
    QList<void (Vantora::*)()> m_heldSignals;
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
    CPUUsageHelper m_cpuHelper;
    // Whether a section has read once, and its failed passes since its last
    // reading; on the owner's thread, where the readings are taken.
    struct ReadingRecord
    {
        bool read = false;
        int failedInARow = 0;

        // Takes one pass's outcome; returns whether the figures stand.
        bool take(bool succeeded);
    };
    ReadingRecord m_cpuRecord;
    ReadingRecord m_memoryRecord;
    ReadingRecord m_diskRecord;

    // Touched only by network work on the background queue, which runs one
    // item at a time.
    InterfaceCounters m_previousNetworkCounters;
    Clock::SteadyTimePoint m_lastNetworkUpdate;
    // The counters are a fill's, and no pass has read any since.
    bool m_networkFromPast = false;
    // The interfaces to read at every pass as last told, and those that the
    // passes since the last full one read; nothing: every interface.
    std::optional<QSet<QString>> m_everyPassWanted;
    std::optional<QSet<QString>> m_everyPassRead;
    // The next pass reads every interface (the set changed).
    bool m_fullPassWanted = true;
    // The counters of those interfaces as the passes since the last full
    // one read them, and how many passes that was; m_previousNetworkCounters
    // holds the full one's.
    InterfaceCounters m_everyPassCounters;
    int m_passesSinceFull = 0;
    Clock::SteadyTimePoint m_lastFullPass;
    // The last 10 s interval up to whose end every interface has been read.
    qint64 m_fullInterval = std::numeric_limits<qint64>::min();

    // Touched only by the main-thread readings of a pass.
    DiskCounters m_previousDiskCounters;
    Clock::SteadyTimePoint m_lastDiskUpdate;
    double m_lastDiskElapsed = 0.0;
    std::optional<PressureReading> m_previousPressure;
    Clock::SteadyTimePoint m_lastPressureUpdate;
    bool m_pressureFailureSaid = false;
    // The last mount listing that worked, for the chosen file system.
    std::optional<QStringList> m_mountListing;
    // As last given to setEveryPassInterfaces().
    std::optional<QSet<QString>> m_everyPassInterfaces;

    // Last member: destroyed first, so background work has ended before the
    // fields it uses go away.
    BackgroundQueue m_background;
};
