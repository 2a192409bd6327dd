#include "Vantora.h"

#include "BoundedHistory.h"
#include "MainQueue.h"
#include "SystemClock.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Used share in percent; 0 for an empty total, never negative.
double usedPercent(quint64 used, quint64 total)
{
    return total > 0 ? (static_cast<double>(used) / static_cast<double>(total)) * 100.0 : 0.0;
}

// used / (used + free) in percent, 0 when both are 0. Worked out in
// doubles, so that figures near 2^64 add up without wrapping.
double shareInUse(quint64 used, quint64 free)
{
    const double sum = static_cast<double>(used) + static_cast<double>(free);
    return sum > 0.0 ? (static_cast<double>(used) / sum) * 100.0 : 0.0;
}

quint64 usedBytes(quint64 total, quint64 free)
{
    return free < total ? total - free : 0;
}

// (free + inactive) × page size, held at the largest count instead of
// wrapping round to a small one: a count past 64 bits is more than any
// machine's memory, so all of it reads as free.
quint64 freeBytes(quint64 freePages, quint64 reclaimablePages, quint64 pageSize)
{
    quint64 pages = 0;
    quint64 bytes = 0;
    if (__builtin_add_overflow(freePages, reclaimablePages, &pages) ||
        __builtin_mul_overflow(pages, pageSize, &bytes))
        return std::numeric_limits<quint64>::max();
    return bytes;
}

// A full series of records that moved nothing.
bool onlyZeros(const QList<NetworkStat>& series)
{
    return series.size() >= Vantora::maxHistory &&
           std::all_of(series.cbegin(), series.cend(),
                       [](const NetworkStat& s) { return s.rxBps() == 0 && s.txBps() == 0; });
}

// Bytes per second, truncated. A pass without a usable elapsed time (none
// passed since the last one) or with an absurd quotient reads as no
// traffic.
quint64 rate(quint64 delta, double elapsedSeconds)
{
    if (!(elapsedSeconds > 0.0) || !std::isfinite(elapsedSeconds))
        return 0;
    const double quotient = static_cast<double>(delta) / elapsedSeconds;
    constexpr double limit = 18446744073709551616.0; // 2^64
    if (!(quotient < limit))
        return 0;
    return static_cast<quint64>(quotient);
}

quint64 counterDelta(quint64 current, quint64 previous)
{
    return current >= previous ? current - previous : 0;
}

// Each interface listed in the pass adds its rates, weighted by the
// seconds they cover, so that an interval's mean is the bytes moved over
// its seconds; one that moved nothing adds zeros. An interface that is
// gone adds nothing: its intervals stay gaps until it ages out. The series
// with no name in each group is the total over every interface listed, so
// that its peaks are those of the total itself.
void addNetworkSpans(SpanHistory& spans, const QList<NetworkStat>& list,
                     const InterfaceCounters& present, Clock::SteadyTimePoint at, double elapsed)
{
    QHash<QString, const NetworkStat*> moved;
    moved.reserve(list.size());
    for (const NetworkStat& s : list)
        if (!moved.contains(s.interfaceName()))
            moved.insert(s.interfaceName(), &s);
    const QString download = QStringLiteral("download");
    const QString upload = QStringLiteral("upload");
    double rxTotal = 0.0, txTotal = 0.0;
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        const NetworkStat* s = moved.value(it.key());
        const double rx = s ? static_cast<double>(s->rxBps()) : 0.0;
        const double tx = s ? static_cast<double>(s->txBps()) : 0.0;
        spans.add({download, it.key()}, at, rx, elapsed);
        spans.add({upload, it.key()}, at, tx, elapsed);
        rxTotal += rx;
        txTotal += tx;
    }
    if (!present.isEmpty()) {
        spans.add({download, QString()}, at, rxTotal, elapsed);
        spans.add({upload, QString()}, at, txTotal, elapsed);
    }
}

} // namespace

Vantora::Vantora(QObject* parent)
    : Vantora(std::shared_ptr<SystemReader>(SystemReader::forThisSystem()),
              std::make_shared<SystemClock>(), parent)
{}

Vantora::Vantora(std::shared_ptr<SystemReader> reader, std::shared_ptr<Clock> clock,
                 QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_clock(std::move(clock)),
      m_lastNetworkUpdate(m_clock->steadyNow())
{}

Vantora::~Vantora()
{
    // Let a network pass in flight finish before anything it reads goes;
    // the update it posts here is dropped with this object.
    m_background.shutdown();
}

void Vantora::startMonitoring()
{
    updateMetrics();
    if (m_timer)
        m_replacedTimers.push_back(std::move(m_timer));
    m_timer = m_clock->scheduleRepeating(interval, [this] { updateMetrics(); });
}

void Vantora::stopMonitoring()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

QString Vantora::humanReadableBytes(quint64 bytes)
{
    const QLocale locale;
    constexpr auto signedMax = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (bytes <= signedMax)
        return locale.formattedDataSize(static_cast<qint64>(bytes), 2, QLocale::DataSizeIecFormat);
    // Beyond what the locale's formatter takes; only exbibytes get there.
    constexpr double exbibyte = 1152921504606846976.0; // 2^60
    return locale.toString(static_cast<double>(bytes) / exbibyte, 'f', 2) + QStringLiteral(" EiB");
}

void Vantora::updateMetrics()
{
    // What this thread reads lands in one update, in this order; the network
    // reading's own update follows it from the background thread.
    std::optional<CpuLoad> load = m_cpuHelper.updateUsage(m_reader->processorTicks());
    const std::optional<SpaceUse> memory = readMemory();
    const std::optional<SpaceUse> disk = readDisk();
    const Clock::SteadyTimePoint at = m_clock->steadyNow();
    if (load || memory || disk) {
        m_mainQueue.post([this, load = std::move(load), memory, disk, at] {
            if (load)
                publishCPU(*load, at);
            if (memory)
                publishMemory(*memory, at);
            if (disk)
                publishDisk(*disk, at);
        });
    }
    updateNetwork();
}

void Vantora::publishCPU(const CpuLoad& load, Clock::SteadyTimePoint at)
{
    // One time for the overall load and every processor's.
    const Clock::TimePoint now = m_clock->now();
    m_spans.add({QStringLiteral("cpu"), {}}, at, load.overall);
    m_spans.addEach(QStringLiteral("core"), load.perCore, at);
    write(m_cpuUsage, load.overall, &Vantora::cpuUsageChanged);
    BoundedHistory::append(m_cpuHistory, Sample(now, load.overall), maxHistory);
    notify(&Vantora::cpuHistoryChanged);
    write(m_cpuCoreUsages, load.perCore, &Vantora::cpuCoreUsagesChanged);
    if (m_cpuCoreHistory.size() != load.perCore.size())
        m_cpuCoreHistory = QList<QList<Sample>>(load.perCore.size());
    for (qsizetype i = 0; i < load.perCore.size(); ++i)
        BoundedHistory::append(m_cpuCoreHistory[i], Sample(now, load.perCore[i]), maxHistory);
    notify(&Vantora::cpuCoreHistoryChanged);
}

std::optional<SpaceUse> Vantora::readMemory() const
{
    const auto reading = m_reader->memory();
    if (!reading)
        return std::nullopt;
    SpaceUse use;
    use.total = reading->physicalBytes;
    use.free = freeBytes(reading->freePages, reading->reclaimablePages, reading->pageSize);
    use.used = usedBytes(use.total, use.free);
    use.percent = usedPercent(use.used, use.total);
    return use;
}

void Vantora::publishMemory(const SpaceUse& memory, Clock::SteadyTimePoint at)
{
    m_spans.add({QStringLiteral("memory"), {}}, at, memory.percent);
    write(m_memoryFree, memory.free, &Vantora::memoryFreeChanged);
    write(m_memoryUsed, memory.used, &Vantora::memoryUsedChanged);
    write(m_memoryTotal, memory.total, &Vantora::memoryTotalChanged);
    BoundedHistory::append(m_memoryHistory, Sample(m_clock->now(), memory.percent), maxHistory);
    notify(&Vantora::memoryHistoryChanged);
}

std::optional<SpaceUse> Vantora::readDisk() const
{
    const DiskReading reading = m_reader->rootFileSystem();
    if (reading.error) {
        const QByteArray line = "Error retrieving disk info: " + reading.error->toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        std::fflush(stdout);
        return std::nullopt;
    }
    if (!reading.sizeBytes || !reading.freeBytes || !reading.availableBytes)
        return std::nullopt;
    // As df shows them: used counts the blocks in use, free what an ordinary
    // user can still write, and the share in use leaves root's reserve out
    // of both sides.
    SpaceUse use;
    use.total = *reading.sizeBytes;
    use.used = usedBytes(use.total, *reading.freeBytes);
    use.free = *reading.availableBytes;
    use.percent = shareInUse(use.used, use.free);
    return use;
}

void Vantora::publishDisk(const SpaceUse& disk, Clock::SteadyTimePoint at)
{
    m_spans.add({QStringLiteral("disk"), {}}, at, disk.percent);
    write(m_diskTotal, disk.total, &Vantora::diskTotalChanged);
    write(m_diskFree, disk.free, &Vantora::diskFreeChanged);
    write(m_diskUsed, disk.used, &Vantora::diskUsedChanged);
    BoundedHistory::append(m_diskHistory, Sample(m_clock->now(), disk.percent), maxHistory);
    notify(&Vantora::diskHistoryChanged);
}

void Vantora::updateNetwork()
{
    m_background.post([this] {
        QList<NetworkStat> list = takeNetworkRates();
        // Shares the counters' data; this thread only ever replaces them.
        InterfaceCounters present = m_previousNetworkCounters;
        m_mainQueue.post(
            [this, list = std::move(list), present = std::move(present), at = m_lastNetworkUpdate,
             elapsed = m_lastNetworkElapsed] { publishNetwork(list, present, at, elapsed); });
    });
}

InterfaceCounters Vantora::getNetworkCounters() const
{
    return m_reader->networkCounters();
}

QList<NetworkStat> Vantora::takeNetworkRates()
{
    const InterfaceCounters counters = getNetworkCounters();
    // Elapsed time from the monotonic clock: setting the wall clock between
    // two readings must not turn their bytes into no rate or a wrong one.
    const Clock::SteadyTimePoint now = m_clock->steadyNow();
    const double elapsed = std::chrono::duration<double>(now - m_lastNetworkUpdate).count();
    m_lastNetworkUpdate = now;
    m_lastNetworkElapsed = elapsed;

    QList<NetworkStat> list;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        const ByteCounters& current = it.value();
        const ByteCounters previous = m_previousNetworkCounters.value(it.key(), current);
        const quint64 rxRate = rate(counterDelta(current.rx, previous.rx), elapsed);
        const quint64 txRate = rate(counterDelta(current.tx, previous.tx), elapsed);
        if (rxRate > 0 || txRate > 0)
            list.append(NetworkStat(it.key(), rxRate, txRate));
    }
    m_previousNetworkCounters = counters;
    return list;
}

void Vantora::publishNetwork(const QList<NetworkStat>& list, const InterfaceCounters& present,
                             Clock::SteadyTimePoint at, double elapsed)
{
    write(m_networkStats, list, &Vantora::networkStatsChanged);
    addNetworkSpans(m_spans, list, present, at, elapsed);

    // The first record of each listed name; a name listed twice keeps its
    // first record.
    QHash<QString, qsizetype> listed;
    listed.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!listed.contains(list[i].interfaceName()))
            listed.insert(list[i].interfaceName(), i);
    }

    // Every series gains one record: its interface's, or a zero one. A
    // series is let go once its interface is gone from the system and the
    // series holds nothing but zeros: it draws nothing, and interfaces that
    // come and go under new names (a container's, say) would otherwise pile
    // up for as long as the monitor runs. An empty listing may be a failed
    // one, so it lets nothing go.
    for (auto it = m_networkHistory.begin(); it != m_networkHistory.end();) {
        const auto found = listed.constFind(it.key());
        if (found != listed.cend()) {
            BoundedHistory::append(it.value(), list[found.value()], maxHistory);
            listed.erase(found);
            ++it;
            continue;
        }
        BoundedHistory::append(it.value(), NetworkStat(it.key(), 0, 0), maxHistory);
        if (!present.isEmpty() && !present.contains(it.key()) && onlyZeros(it.value()))
            it = m_networkHistory.erase(it);
        else
            ++it;
    }
    // What is left was listed for the first time.
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        m_networkHistory.insert(it.key(), QList<NetworkStat>{list[it.value()]});
    notify(&Vantora::networkHistoryChanged);

    // Names change rarely: announce them only when they do.
    QStringList names;
    QStringList physical;
    names.reserve(present.size());
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        names.append(it.key());
        if (it.value().physical)
            physical.append(it.key());
    }
    names.sort();
    physical.sort();
    if (names != m_interfaces)
        write(m_interfaces, std::move(names), &Vantora::interfacesChanged);
    if (physical != m_physicalInterfaces)
        write(m_physicalInterfaces, std::move(physical), &Vantora::physicalInterfacesChanged);
}

template <typename T> void Vantora::write(T& field, T value, void (Vantora::*signal)())
{
    field = std::move(value);
    notify(signal);
}

void Vantora::notify(void (Vantora::*signal)())
{
    emit(this->*signal)();
    emit changed();
}
