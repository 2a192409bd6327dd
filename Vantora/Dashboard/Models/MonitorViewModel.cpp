#include "MonitorViewModel.h"

#include "FigureText.h"
#include "SeriesMath.h"

MonitorViewModel::MonitorViewModel(QObject* parent) : QObject(parent)
{
    connect(&m_interfaceChoice, &InterfaceChoice::filterChanged, this, [this] {
        readNetworkStats();
        readNetworkHistory();
    });
    readAll();
}

void MonitorViewModel::setMonitor(Vantora* monitor)
{
    if (m_monitor == monitor)
        return;
    detach();
    m_monitor = monitor;

    if (monitor) {
        const auto follow = [&](auto signal, void (MonitorViewModel::*slot)()) {
            m_connections.push_back(connect(monitor, signal, this, slot));
        };
        follow(&Vantora::cpuUsageChanged, &MonitorViewModel::readCpuUsage);
        follow(&Vantora::cpuHistoryChanged, &MonitorViewModel::readCpuHistory);
        follow(&Vantora::cpuCoreHistoryChanged, &MonitorViewModel::readCoreHistory);
        follow(&Vantora::cpuCoreOnlineChanged, &MonitorViewModel::readCoreHistory);
        follow(&Vantora::cpuAvailableChanged, &MonitorViewModel::readCpuUsage);
        follow(&Vantora::memoryAvailableChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::diskAvailableChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::memoryUsedChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::memoryFreeChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::memoryTotalChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::memoryHistoryChanged, &MonitorViewModel::readMemoryHistory);
        follow(&Vantora::diskUsedChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::diskFreeChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::diskTotalChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::diskHistoryChanged, &MonitorViewModel::readDiskHistory);
        follow(&Vantora::networkStatsChanged, &MonitorViewModel::readNetworkStats);
        follow(&Vantora::networkHistoryChanged, &MonitorViewModel::readNetworkHistory);
        follow(&Vantora::interfacesChanged, &MonitorViewModel::readInterfaces);
        follow(&Vantora::physicalInterfacesChanged, &MonitorViewModel::readInterfaces);
        // A monitor destroyed under us reads as no monitor.
        m_connections.push_back(connect(monitor, &QObject::destroyed, this, [this] {
            detach();
            readAll();
            emit monitorChanged();
        }));
    }
    readAll();
    emit monitorChanged();
}

void MonitorViewModel::detach()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_monitor = nullptr;
}

void MonitorViewModel::readAll()
{
    readCpuUsage();
    readCpuHistory();
    readCoreHistory();
    readMemory();
    readMemoryHistory();
    readDisk();
    readDiskHistory();
    readInterfaces();
    readNetworkStats();
    readNetworkHistory();
}

void MonitorViewModel::readCpuUsage()
{
    update(m_cpuUsageText,
           m_monitor && m_monitor->cpuAvailable() ? FigureText::usageText(m_monitor->cpuUsage())
                                                  : FigureText::notAvailable(),
           &MonitorViewModel::cpuUsageTextChanged);
}

void MonitorViewModel::readCpuHistory()
{
    update(m_cpuValues, m_monitor ? SeriesMath::values(m_monitor->cpuHistory()) : QList<double>(),
           &MonitorViewModel::cpuValuesChanged);
}

void MonitorViewModel::readCoreHistory()
{
    if (m_monitor)
        m_processors.setHistory(m_monitor->cpuCoreHistory(), m_monitor->cpuCoreOnline());
    else
        m_processors.setHistory({});
}

void MonitorViewModel::readMemory()
{
    update(m_memoryText,
           m_monitor && m_monitor->memoryAvailable()
               ? FigureText::capacityText(m_monitor->memoryUsed(), m_monitor->memoryFree(),
                                          m_monitor->memoryTotal())
               : FigureText::notAvailable(),
           &MonitorViewModel::memoryTextChanged);
}

void MonitorViewModel::readMemoryHistory()
{
    update(m_memoryValues,
           m_monitor ? SeriesMath::values(m_monitor->memoryHistory()) : QList<double>(),
           &MonitorViewModel::memoryValuesChanged);
}

void MonitorViewModel::readDisk()
{
    update(m_diskText,
           m_monitor && m_monitor->diskAvailable()
               ? FigureText::capacityText(m_monitor->diskUsed(), m_monitor->diskFree(),
                                          m_monitor->diskTotal())
               : FigureText::notAvailable(),
           &MonitorViewModel::diskTextChanged);
}

void MonitorViewModel::readDiskHistory()
{
    update(m_diskValues, m_monitor ? SeriesMath::values(m_monitor->diskHistory()) : QList<double>(),
           &MonitorViewModel::diskValuesChanged);
}

void MonitorViewModel::readNetworkStats()
{
    const QList<NetworkStat> stats = m_monitor ? m_monitor->networkStats() : QList<NetworkStat>();
    const NetworkFilter& counted = m_interfaceChoice.filter();
    update(m_downloadText,
           FigureText::rateText(QStringLiteral("Download: "),
                                SeriesMath::totalRate(&NetworkStat::rxBps, stats, counted)),
           &MonitorViewModel::downloadTextChanged);
    update(m_uploadText,
           FigureText::rateText(QStringLiteral("Upload: "),
                                SeriesMath::totalRate(&NetworkStat::txBps, stats, counted)),
           &MonitorViewModel::uploadTextChanged);
}

void MonitorViewModel::readNetworkHistory()
{
    const Vantora::NetworkHistory history =
        m_monitor ? m_monitor->networkHistory() : Vantora::NetworkHistory();
    // Letting a gone interface go may change what is counted, and with it
    // read the history again; what follows then finds the same sums.
    m_interfaceChoice.keepOnlyWithHistory(history);
    const NetworkFilter& counted = m_interfaceChoice.filter();
    update(m_downloadValues,
           SeriesMath::aggregateNetworkHistory(&NetworkStat::rxBps, history, counted),
           &MonitorViewModel::downloadValuesChanged);
    update(m_uploadValues,
           SeriesMath::aggregateNetworkHistory(&NetworkStat::txBps, history, counted),
           &MonitorViewModel::uploadValuesChanged);
    update(m_downloadScaleText, scaleText(m_downloadValues),
           &MonitorViewModel::downloadScaleTextChanged);
    update(m_uploadScaleText, scaleText(m_uploadValues), &MonitorViewModel::uploadScaleTextChanged);
}

void MonitorViewModel::readInterfaces()
{
    m_interfaceChoice.setInterfaces(m_monitor ? m_monitor->interfaces() : QStringList(),
                                    m_monitor ? m_monitor->physicalInterfaces() : QStringList());
}

QString MonitorViewModel::scaleText(const QList<double>& values)
{
    // The graphs scale to their largest bar (to 1 when there is none).
    return values.isEmpty() ? QString()
                            : FigureText::scaleText(SeriesMath::computedMax(values, std::nullopt));
}

template <typename T>
void MonitorViewModel::update(T& field, T value, void (MonitorViewModel::*signal)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*signal)();
}
