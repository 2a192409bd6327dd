#pragma once

#include "BackgroundQueue.h"
#include "ByteCounters.h"
#include "CPUUsageHelper.h"
#include "Clock.h"
#include "MainQueue.h"
#include "NetworkStat.h"
#include "RepeatingTimer.h"
#include "Sample.h"
#include "SpaceUse.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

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
    // The interfaces that the last network pass listed, by name, sorted, and
    // those of them with a device behind them.
    Q_PROPERTY(QStringList interfaces READ interfaces NOTIFY interfacesChanged)
    Q_PROPERTY(
        QStringList physicalInterfaces READ physicalInterfaces NOTIFY physicalInterfacesChanged)

public:
    using NetworkHistory = QMap<QString, QList<NetworkStat>>;

    static constexpr qsizetype maxHistory = 30;
    static constexpr std::chrono::milliseconds interval{1000};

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
    const QStringList& interfaces() const { return m_interfaces; }
    const QStringList& physicalInterfaces() const { return m_physicalInterfaces; }
    // Every series's coarse history, for the longer spans: fed at the same
    // writes as the histories, before their signals.
    const SpanHistory& spans() const { return m_spans; }
    SpanHistory& spans() { return m_spans; }
    // The clock the monitor's times come from.
    std::shared_ptr<const Clock> clock() const { return m_clock; }

    // Runs one sampling pass at once, then one per second. Called again
    // while running, it starts a second timer and leaves the first running.
    Q_INVOKABLE void startMonitoring();
    // Stops the timer started last, if any. Updates already on their way
    // still land.
    Q_INVOKABLE void stopMonitoring();

    // A byte count as text in the user's locale, in multiples of 1024.
    Q_INVOKABLE static QString humanReadableBytes(quint64 bytes);

signals:
    void changed();
    void cpuUsageChanged();
    void cpuHistoryChanged();
    void cpuCoreUsagesChanged();
    void cpuCoreHistoryChanged();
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
    void interfacesChanged();
    void physicalInterfacesChanged();

private:
    void updateMetrics();
    void publishCPU(const CpuLoad& load, Clock::SteadyTimePoint at);
    std::optional<SpaceUse> readMemory() const;
    void publishMemory(const SpaceUse& memory, Clock::SteadyTimePoint at);
    std::optional<SpaceUse> readDisk() const;
    void publishDisk(const SpaceUse& disk, Clock::SteadyTimePoint at);
    void updateNetwork();
    InterfaceCounters getNetworkCounters() const;

    QList<NetworkStat> takeNetworkRates(); // background thread only
    // present: the interfaces that the operating system listed in the pass.
    // at and elapsed: when the pass read the counters and the seconds its
    // rates cover.
    void publishNetwork(const QList<NetworkStat>& list, const InterfaceCounters& present,
                        Clock::SteadyTimePoint at, double elapsed);

    template <typename T> void write(T& field, T value, void (Vantora::*signal)());
    void notify(void (Vantora::*signal)());

    double m_cpuUsage = 0.0;
    QList<Sample> m_cpuHistory;
    QList<double> m_cpuCoreUsages;
    QList<QList<Sample>> m_cpuCoreHistory;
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
    QStringList m_interfaces;
    QStringList m_physicalInterfaces;
    SpanHistory m_spans;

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

    // Touched only by network work on the background queue, which runs one
    // item at a time.
    InterfaceCounters m_previousNetworkCounters;
    Clock::SteadyTimePoint m_lastNetworkUpdate;
    double m_lastNetworkElapsed = 0.0;

    // Last member: destroyed first, so background work has ended before the
    // fields it uses go away.
    BackgroundQueue m_background;
};
