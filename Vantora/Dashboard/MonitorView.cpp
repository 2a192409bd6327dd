/*
 * Keeps the texts and value lists of one monitor ready to show, and in step with it. setMonitor()
 * ties each of the monitor's change signals to a read method, which takes the current figures, has
 * DashboardMath shape them and hands most results to update(), where only a real difference is
 * stored and signalled. Without a monitor the read methods fall back to zeros and empty lists, so
 * the same readAll() serves construction, a change of monitor and the monitor's destruction.
 * detach() has to come before a new monitor is set, as it clears both the connections and the
 * pointer.
 */
#include "MonitorView.h"

#include "DashboardMath.h"

MonitorView::MonitorView(QObject* parent) : QObject(parent)
{
    // Gives the texts their first content before any monitor is set. Nothing can be connected yet,
    // so the signals sent here reach nobody.
    readAll();
}

void MonitorView::setMonitor(Vantora* monitor)
{
    // Setting the same monitor again must not connect a second time, or every change would be read
    // twice.
    if (m_monitor == monitor)
        return;
    // Has to precede the assignment: detach() sets m_monitor to null and would wipe out the new
    // pointer.
    detach();
    m_monitor = monitor;

    if (monitor) {
        // Each connection is recorded, so that detach() can cut exactly those made here.
        const auto follow = [&](auto signal, void (MonitorView::*slot)()) {
            m_connections.push_back(connect(monitor, signal, this, slot));
        };
        follow(&Vantora::cpuUsageChanged, &MonitorView::readCpuUsage);
        follow(&Vantora::cpuHistoryChanged, &MonitorView::readCpuHistory);
        follow(&Vantora::cpuCoreHistoryChanged, &MonitorView::readCoreHistory);
        // One text holds used, free and total, so all three signals lead to the same method. When
        // several arrive for one change, update() drops the repeats that leave the text as it was.
        follow(&Vantora::memoryUsedChanged, &MonitorView::readMemory);
        follow(&Vantora::memoryFreeChanged, &MonitorView::readMemory);
        follow(&Vantora::memoryTotalChanged, &MonitorView::readMemory);
        follow(&Vantora::memoryHistoryChanged, &MonitorView::readMemoryHistory);
        follow(&Vantora::diskUsedChanged, &MonitorView::readDisk);
        follow(&Vantora::diskFreeChanged, &MonitorView::readDisk);
        follow(&Vantora::diskTotalChanged, &MonitorView::readDisk);
        follow(&Vantora::diskHistoryChanged, &MonitorView::readDiskHistory);
        follow(&Vantora::networkStatsChanged, &MonitorView::readNetworkStats);
        follow(&Vantora::networkHistoryChanged, &MonitorView::readNetworkHistory);
        // A monitor destroyed under us reads as no monitor.
        m_connections.push_back(connect(monitor, &QObject::destroyed, this, [this] {
            // Comes first because destroyed() is sent from QObject's destructor, when the Vantora
            // part is already gone: readAll() must find a null pointer and not call into it.
            detach();
            readAll();
            emit monitorChanged();
        }));
    }
    // Runs for a null monitor too, which resets every field. The fields are current by the time
    // monitorChanged() is heard.
    readAll();
    emit monitorChanged();
}

void MonitorView::detach()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_monitor = nullptr;
}

void MonitorView::readAll()
{
    readCpuUsage();
    readCpuHistory();
    readCoreHistory();
    readMemory();
    readMemoryHistory();
    readDisk();
    readDiskHistory();
    readNetworkStats();
    readNetworkHistory();
}

void MonitorView::readCpuUsage()
{
    update(m_cpuUsageText, DashboardMath::usageText(m_monitor ? m_monitor->cpuUsage() : 0.0),
           &MonitorView::cpuUsageTextChanged);
}

void MonitorView::readCpuHistory()
{
    update(m_cpuValues,
           m_monitor ? DashboardMath::values(m_monitor->cpuHistory()) : QList<double>(),
           &MonitorView::cpuValuesChanged);
}

void MonitorView::readCoreHistory()
{
    // The processors' model takes the history itself, so update() and its signal are not involved;
    // an empty list stands for no monitor.
    m_processors.setHistory(m_monitor ? m_monitor->cpuCoreHistory() : QList<QList<Sample>>());
}

void MonitorView::readMemory()
{
    update(m_memoryText,
           m_monitor ? DashboardMath::capacityText(m_monitor->memoryUsed(), m_monitor->memoryFree(),
                                                   m_monitor->memoryTotal())
                     : DashboardMath::capacityText(0, 0, 0),
           &MonitorView::memoryTextChanged);
}

void MonitorView::readMemoryHistory()
{
    update(m_memoryValues,
           m_monitor ? DashboardMath::values(m_monitor->memoryHistory()) : QList<double>(),
           &MonitorView::memoryValuesChanged);
}

void MonitorView::readDisk()
{
    update(m_diskText,
           m_monitor ? DashboardMath::capacityText(m_monitor->diskUsed(), m_monitor->diskFree(),
                                                   m_monitor->diskTotal())
                     : DashboardMath::capacityText(0, 0, 0),
           &MonitorView::diskTextChanged);
}

void MonitorView::readDiskHistory()
{
    update(m_diskValues,
           m_monitor ? DashboardMath::values(m_monitor->diskHistory()) : QList<double>(),
           &MonitorView::diskValuesChanged);
}

void MonitorView::readNetworkStats()
{
    // Both rates are summed from this one list, so the two texts describe the same reading.
    const QList<NetworkStat> stats = m_monitor ? m_monitor->networkStats() : QList<NetworkStat>();
    update(m_downloadText,
           DashboardMath::rateText(QStringLiteral("Download: "),
                                   DashboardMath::totalRate(&NetworkStat::rxBps, stats)),
           &MonitorView::downloadTextChanged);
    update(m_uploadText,
           DashboardMath::rateText(QStringLiteral("Upload: "),
                                   DashboardMath::totalRate(&NetworkStat::txBps, stats)),
           &MonitorView::uploadTextChanged);
}

void MonitorView::readNetworkHistory()
{
    const Vantora::NetworkHistory history =
        m_monitor ? m_monitor->networkHistory() : Vantora::NetworkHistory();
    update(m_downloadValues, DashboardMath::aggregateNetworkHistory(&NetworkStat::rxBps, history),
           &MonitorView::downloadValuesChanged);
    update(m_uploadValues, DashboardMath::aggregateNetworkHistory(&NetworkStat::txBps, history),
           &MonitorView::uploadValuesChanged);
}

// The caller names the field and its signal together; T needs only to be comparable and movable.
template <typename T> void MonitorView::update(T& field, T value, void (MonitorView::*signal)())
{
    if (field == value)
        return;
    // Stored before the signal goes out, so that a listener reading the field back gets the new
    // value.
    field = std::move(value);
    emit(this->*signal)();
}
