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
#include <utility>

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

// The rates of one interface between two of its readings `elapsed` seconds
// apart, added to `moved` when it moved any bytes.
void addIfMoved(QList<NetworkStat>& moved, const QString& name, const ByteCounters& current,
                const ByteCounters& previous, double elapsed)
{
    const quint64 rxRate = rate(counterDelta(current.rx, previous.rx), elapsed);
    const quint64 txRate = rate(counterDelta(current.tx, previous.tx), elapsed);
    if (rxRate > 0 || txRate > 0)
        moved.append(NetworkStat(name, rxRate, txRate));
}

// Looks names up in another listing, first where a walk over it stands:
// two readings of the same links list them in the same order, with the
// same name strings, so a pass over one finds the other's entries without
// hashing a name. Where the orders part, it looks the name up.
class ListingWalk
{
public:
    explicit ListingWalk(const InterfaceCounters& other) : m_other(other), m_at(other.cbegin()) {}

    const ByteCounters* find(const QString& name)
    {
        if (m_at != m_other.cend()) {
            const auto here = m_at++;
            const QString& key = here.key();
            if (key.size() == name.size() && (key.constData() == name.constData() || key == name))
                return &here.value();
        }
        const auto found = m_other.constFind(name);
        return found == m_other.cend() ? nullptr : &found.value();
    }

private:
    const InterfaceCounters& m_other;
    InterfaceCounters::const_iterator m_at;
};

// Whether two listings name the same interfaces, each with a device behind
// it or not alike.
bool sameListing(const InterfaceCounters& a, const InterfaceCounters& b)
{
    if (a.size() != b.size())
        return false;
    ListingWalk walk(b);
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const ByteCounters* found = walk.find(it.key());
        if (!found || found->physical != it->physical)
            return false;
    }
    return true;
}

} // namespace

Vantora::Vantora(QObject* parent)
    : Vantora(std::shared_ptr<SystemReader>(SystemReader::forThisSystem()),
              std::make_shared<SystemClock>(), parent)
{}

Vantora::Vantora(std::shared_ptr<SystemReader> reader, std::shared_ptr<Clock> clock,
                 QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_clock(std::move(clock)),
      m_lastNetworkUpdate(m_clock->steadyNow()), m_lastFullPass(m_lastNetworkUpdate)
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
    // Nothing new since the last pass (another machine's next reply not in
    // yet) is no failing reading: the figures stand, nothing is counted
    // against them, and no history gains a copy of the last record.
    if (m_reader->beginPass() == SystemReader::PassReadings::Unchanged)
        return;
    // What this thread reads lands in one update, in this order; the network
    // reading's own update follows it from the background thread.
    std::optional<CpuLoad> load = m_cpuHelper.updateUsage(m_reader->processorTicks());
    MoreReadings more;
    const std::optional<SpaceUse> memory = readMemory(more.swap);
    more.fileSystems = m_reader->dataFileSystems();
    if (more.fileSystems)
        m_mountListing = more.fileSystems;
    more.mountPoint = m_diskMountPoint;
    more.mounted = isMounted(more.mountPoint);
    const std::optional<SpaceUse> disk =
        more.mounted ? readDisk(more.mountPoint) : std::optional<SpaceUse>();
    more.diskActivity = takeDiskRates(more.disks);
    more.diskElapsed = m_lastDiskElapsed;
    more.pressure = takePressureShares(more.pressureAvailable);
    more.at = m_clock->steadyNow();
    const bool cpuStands = m_cpuRecord.take(load.has_value());
    const bool memoryStands = m_memoryRecord.take(memory.has_value());
    const bool diskStands = m_diskRecord.take(disk.has_value());
    m_mainQueue.post([this, load = std::move(load), memory, disk, more = std::move(more), cpuStands,
                      memoryStands, diskStands] {
        if (load)
            publishCPU(*load, more.at);
        if (memory)
            publishMemory(*memory, more.at);
        // Only for the file system still chosen: one chosen since the
        // reading was made starts afresh from its own.
        const bool chosen = more.mountPoint == m_diskMountPoint;
        if (disk && chosen)
            publishDisk(*disk, more.at);
        publishMore(more, chosen);
        if (m_cpuAvailable != cpuStands)
            write(m_cpuAvailable, cpuStands, &Vantora::cpuAvailableChanged);
        if (m_memoryAvailable != memoryStands)
            write(m_memoryAvailable, memoryStands, &Vantora::memoryAvailableChanged);
        if (m_diskAvailable != diskStands)
            write(m_diskAvailable, diskStands, &Vantora::diskAvailableChanged);
    });
    updateNetwork();
}

bool Vantora::ReadingRecord::take(bool succeeded)
{
    if (succeeded) {
        read = true;
        failedInARow = 0;
    } else if (failedInARow < failuresToUnavailable) {
        ++failedInARow;
    }
    return read && failedInARow < failuresToUnavailable;
}

void Vantora::publishCPU(const CpuLoad& load, Clock::SteadyTimePoint at)
{
    // One time for the overall load and every processor's.
    const Clock::TimePoint now = sampleTime();
    m_spans.add({QStringLiteral("cpu"), {}}, at, load.overall);
    m_spans.addEach(QStringLiteral("core"), load.perCore, at);
    write(m_cpuUsage, load.overall, &Vantora::cpuUsageChanged);
    BoundedHistory::append(m_cpuHistory, Sample(now, load.overall), maxHistory);
    notify(&Vantora::cpuHistoryChanged);
    write(m_cpuCoreUsages, load.perCore, &Vantora::cpuCoreUsagesChanged);
    if (m_cpuCoreOnline != load.online)
        write(m_cpuCoreOnline, load.online, &Vantora::cpuCoreOnlineChanged);
    // Processors keep their series by number; one without a load this pass
    // (offline) keeps its series as it was.
    if (m_cpuCoreHistory.size() < load.perCore.size())
        m_cpuCoreHistory.resize(load.perCore.size());
    for (qsizetype i = 0; i < load.perCore.size(); ++i) {
        if (!std::isnan(load.perCore[i]))
            BoundedHistory::append(m_cpuCoreHistory[i], Sample(now, load.perCore[i]), maxHistory);
    }
    notify(&Vantora::cpuCoreHistoryChanged);
}

std::optional<SpaceUse> Vantora::readMemory(std::optional<SpaceUse>& swap) const
{
    return memoryUse(m_reader->memory(), swap);
}

std::optional<SpaceUse> Vantora::memoryUse(const std::optional<MemoryReading>& reading,
                                           std::optional<SpaceUse>& swap)
{
    // A machine without memory is a reading gone wrong.
    if (!reading || reading->physicalBytes == 0)
        return std::nullopt;
    // As free shows swap: used is the size less the free space.
    SpaceUse swapUse;
    swapUse.total = reading->swapTotalBytes;
    swapUse.free = std::min(reading->swapFreeBytes, swapUse.total);
    swapUse.used = usedBytes(swapUse.total, swapUse.free);
    swapUse.percent = usedPercent(swapUse.used, swapUse.total);
    swap = swapUse;
    SpaceUse use;
    use.total = reading->physicalBytes;
    // More available than there is (a kernel's rounding, a garbled file)
    // reads as all of it free.
    use.free = std::min(freeBytes(reading->freePages, reading->reclaimablePages, reading->pageSize),
                        use.total);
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
    BoundedHistory::append(m_memoryHistory, Sample(sampleTime(), memory.percent), maxHistory);
    notify(&Vantora::memoryHistoryChanged);
}

std::optional<SpaceUse> Vantora::readDisk(const QString& mountPoint) const
{
    const DiskReading reading = m_reader->fileSystem(mountPoint);
    if (reading.error) {
        const QByteArray line = "Error retrieving disk info: " + reading.error->toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        std::fflush(stdout);
        return std::nullopt;
    }
    return diskUse(reading);
}

std::optional<SpaceUse> Vantora::diskUse(const DiskReading& reading)
{
    if (reading.error || !reading.sizeBytes || !reading.freeBytes || !reading.availableBytes)
        return std::nullopt;
    // As df shows them: used counts the blocks in use, free what an ordinary
    // user can still write, and the share in use leaves root's reserve out
    // of both sides.
    SpaceUse use;
    use.total = *reading.sizeBytes;
    use.used = usedBytes(use.total, *reading.freeBytes);
    use.free = std::min(*reading.availableBytes, use.total);
    use.percent = shareInUse(use.used, use.free);
    return use;
}

void Vantora::publishDisk(const SpaceUse& disk, Clock::SteadyTimePoint at)
{
    m_spans.add({QStringLiteral("disk"), m_diskMountPoint}, at, disk.percent);
    write(m_diskTotal, disk.total, &Vantora::diskTotalChanged);
    write(m_diskFree, disk.free, &Vantora::diskFreeChanged);
    write(m_diskUsed, disk.used, &Vantora::diskUsedChanged);
    BoundedHistory::append(m_diskHistory, Sample(sampleTime(), disk.percent), maxHistory);
    notify(&Vantora::diskHistoryChanged);
}

void Vantora::setEveryPassInterfaces(std::optional<QSet<QString>> names)
{
    if (names == m_everyPassInterfaces)
        return;
    m_everyPassInterfaces = names;
    m_background.post([this, names = std::move(names)] {
        m_everyPassWanted = names;
        m_fullPassWanted = true;
    });
}

void Vantora::updateNetwork()
{
    m_background.post([this] {
        std::optional<NetworkPass> pass = takeNetworkPass();
        if (!pass)
            return;
        m_mainQueue.post([this, pass = *std::move(pass)] { publishNetwork(pass); });
    });
}

InterfaceCounters Vantora::getNetworkCounters() const
{
    return m_reader->networkCounters();
}

std::optional<NetworkPass> Vantora::takeNetworkPass()
{
    if (m_everyPassRead && !m_fullPassWanted && !m_networkFromPast &&
        !m_previousNetworkCounters.isEmpty() && !fullReadDue(m_clock->steadyNow())) {
        if (std::optional<InterfaceCounters> counters =
                m_reader->networkCountersOf(*m_everyPassRead)) {
            if (std::optional<NetworkPass> pass = partialPass(*counters, m_clock->steadyNow()))
                return pass;
        }
        // The reader can't, the reading failed or the links changed: this
        // pass reads them all.
    }
    return takeFullPass();
}

bool Vantora::fullReadDue(Clock::SteadyTimePoint now) const
{
    // At the last pass of each 10 s interval, so that an interface read only
    // then puts one reading into each interval, over the same seconds as
    // the readings of those read at every pass (each covers the time since
    // the pass before); and at once when an interval ended without one (a
    // late timer).
    const qint64 here = SeriesSpans::indexAt(0, now);
    const bool lastOfInterval = SeriesSpans::indexAt(0, now + interval) > here;
    return (lastOfInterval && m_fullInterval < here) || m_fullInterval < here - 1;
}

std::optional<NetworkPass> Vantora::partialPass(const InterfaceCounters& counters,
                                                Clock::SteadyTimePoint now)
{
    const QSet<QString>& names = *m_everyPassRead;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        if (!names.contains(it.key()) || !m_previousNetworkCounters.contains(it.key()))
            return std::nullopt;
    }
    for (const QString& name : names) {
        if (!counters.contains(name) && m_previousNetworkCounters.contains(name))
            return std::nullopt;
    }

    NetworkPass pass;
    pass.full = false;
    pass.everyPass = m_everyPassRead;
    pass.present = m_previousNetworkCounters;
    pass.at = now;
    pass.elapsed = std::chrono::duration<double>(now - m_lastNetworkUpdate).count();
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        const ByteCounters& current = it.value();
        const auto read = m_everyPassCounters.constFind(it.key());
        const ByteCounters previous = read != m_everyPassCounters.cend()
                                          ? read.value()
                                          : m_previousNetworkCounters.value(it.key());
        addIfMoved(pass.moved, it.key(), current, previous, pass.elapsed);
        m_everyPassCounters.insert(it.key(), current);
    }
    m_lastNetworkUpdate = now;
    ++m_passesSinceFull;
    return pass;
}

std::optional<NetworkPass> Vantora::takeFullPass()
{
    TimedInterfaceCounters reading = m_reader->timedNetworkCounters();
    // After a fill, until the reader has counters of its own (another
    // machine's first reply still on its way), an empty reading is none:
    // the past's counters stand, and the pass adds nothing.
    if (m_networkFromPast) {
        if (reading.counters.isEmpty() && !reading.takenAt)
            return std::nullopt;
        m_networkFromPast = false;
    }
    // Counters no newer than the last ones (another machine that has not
    // answered since) say nothing about this pass: the rates shown stand,
    // and the history gains no copy of them, as the processors' gains no
    // bar for a pass without a new reading.
    if (reading.takenAt && *reading.takenAt == m_lastNetworkUpdate)
        return std::nullopt;
    // Elapsed time from the monotonic clock: setting the wall clock between
    // two readings must not turn their bytes into no rate or a wrong one.
    return networkRates(std::move(reading.counters),
                        reading.takenAt.value_or(m_clock->steadyNow()));
}

NetworkPass Vantora::networkRates(InterfaceCounters counters, Clock::SteadyTimePoint now)
{
    NetworkPass pass;
    pass.at = now;
    pass.elapsed = std::chrono::duration<double>(now - m_lastNetworkUpdate).count();
    pass.sinceFull = std::chrono::duration<double>(now - m_lastFullPass).count();
    pass.passes = m_passesSinceFull + 1;
    // Only when some passes read only some: else every interface was read
    // at the pass before.
    if (m_passesSinceFull > 0)
        pass.everyPass = m_everyPassRead;

    ListingWalk before(m_previousNetworkCounters);
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        const ByteCounters& current = it.value();
        const ByteCounters* found = before.find(it.key());
        double elapsed = pass.everyPass ? pass.sinceFull : pass.elapsed;
        if (pass.everyPass && pass.everyPass->contains(it.key())) {
            const auto read = m_everyPassCounters.constFind(it.key());
            if (read != m_everyPassCounters.cend())
                found = &read.value();
            elapsed = pass.elapsed;
        }
        const ByteCounters previous = found ? *found : current;
        addIfMoved(pass.moved, it.key(), current, previous, elapsed);
    }
    pass.present = counters;
    m_previousNetworkCounters = std::move(counters);
    m_everyPassCounters.clear();
    m_passesSinceFull = 0;
    m_lastNetworkUpdate = now;
    m_lastFullPass = now;
    // The interval whose last pass this is, or the one before.
    const qint64 here = SeriesSpans::indexAt(0, now);
    m_fullInterval = SeriesSpans::indexAt(0, now + interval) > here ? here : here - 1;
    m_everyPassRead = m_everyPassWanted;
    m_fullPassWanted = false;
    return pass;
}

void Vantora::publishNetwork(const NetworkPass& pass)
{
    const InterfaceCounters& present = pass.present;
    const QList<NetworkStat>& list = pass.moved;
    if (pass.full) {
        write(m_networkStats, list, &Vantora::networkStatsChanged);
    } else {
        // The others' last rates stand until they are read again.
        QList<NetworkStat> stats;
        stats.reserve(m_networkStats.size() + list.size());
        for (const NetworkStat& s : std::as_const(m_networkStats)) {
            if (!pass.everyPass->contains(s.interfaceName()))
                stats.append(s);
        }
        stats += list;
        write(m_networkStats, std::move(stats), &Vantora::networkStatsChanged);
    }
    // The listing changes only with a pass that read every interface.
    const bool listingChanged = pass.full && !sameListing(present, m_lastListing);
    // Each interface listed in the pass adds its rates, weighted by the
    // seconds they cover, so that an interval's mean is the bytes moved
    // over its seconds; one that moved nothing adds zeros. An interface
    // that is gone adds nothing: its intervals stay gaps until it ages out.
    m_networkSpans.add(m_spans, pass, listingChanged);
    BoundedHistory::append(m_networkTimes, wallTimeOf(pass.at), maxHistory);

    if (!pass.full) {
        publishPartialHistory(pass);
        return;
    }

    // The first record of each listed name; a name listed twice keeps its
    // first record.
    QHash<QString, qsizetype> listed;
    listed.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!listed.contains(list[i].interfaceName()))
            listed.insert(list[i].interfaceName(), i);
    }

    // Every series gains one record: its interface's, or a zero one; one
    // read only now gains a record for each pass since its last reading,
    // of the rate over them all. A series is let go once its interface is
    // gone from the system and the series holds nothing but zeros: it draws
    // nothing, and interfaces that come and go under new names (a
    // container's, say) would otherwise pile up for as long as the monitor
    // runs. An empty listing may be a failed one, so it lets nothing go.
    const auto records = [&](const QString& name) {
        return pass.readEveryPass(name) ? 1 : std::min<int>(pass.passes, maxHistory);
    };
    const auto appendRecords = [](QList<NetworkStat>& series, const NetworkStat& record, int n) {
        // The newest is the record in networkStats; each before it one of
        // its own, with the same rates.
        for (int i = 1; i < n; ++i)
            BoundedHistory::append(
                series, NetworkStat(record.interfaceName(), record.rxBps(), record.txBps()),
                maxHistory);
        BoundedHistory::append(series, record, maxHistory);
    };
    for (auto it = m_networkHistory.begin(); it != m_networkHistory.end();) {
        const auto found = listed.constFind(it.key());
        if (found != listed.cend()) {
            appendRecords(it.value(), list[found.value()], records(it.key()));
            listed.erase(found);
            ++it;
            continue;
        }
        appendRecords(it.value(), NetworkStat(it.key(), 0, 0), records(it.key()));
        if (!present.isEmpty() && !present.contains(it.key()) && onlyZeros(it.value()))
            it = m_networkHistory.erase(it);
        else
            ++it;
    }
    // What is left was listed for the first time, or moved for the first
    // time.
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        QList<NetworkStat> series;
        appendRecords(series, list[it.value()], records(it.key()));
        m_networkHistory.insert(it.key(), std::move(series));
    }
    notify(&Vantora::networkHistoryChanged);

    // Names change rarely: worked out and announced only when they do.
    if (!listingChanged)
        return;
    m_lastListing = present;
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

void Vantora::publishPartialHistory(const NetworkPass& pass)
{
    // Only the interfaces read: the others' series wait for their next
    // reading, which brings the records of the passes between.
    for (const QString& name : std::as_const(*pass.everyPass)) {
        const auto moved =
            std::find_if(pass.moved.cbegin(), pass.moved.cend(),
                         [&](const NetworkStat& s) { return s.interfaceName() == name; });
        auto series = m_networkHistory.find(name);
        if (moved != pass.moved.cend()) {
            if (series == m_networkHistory.end())
                m_networkHistory.insert(name, QList<NetworkStat>{*moved});
            else
                BoundedHistory::append(series.value(), *moved, maxHistory);
        } else if (series != m_networkHistory.end()) {
            BoundedHistory::append(series.value(), NetworkStat(name, 0, 0), maxHistory);
        }
    }
    notify(&Vantora::networkHistoryChanged);
}

template <typename T> void Vantora::write(T& field, T value, void (Vantora::*signal)())
{
    field = std::move(value);
    notify(signal);
}

void Vantora::notify(void (Vantora::*signal)())
{
    if (m_holdSignals) {
        if (!m_heldSignals.contains(signal))
            m_heldSignals.append(signal);
        return;
    }
    emit(this->*signal)();
    emit changed();
}

template <typename F> void Vantora::quietly(F&& publish)
{
    m_holdSignals = true;
    publish();
    m_holdSignals = false;
    m_pastTime.reset();
    for (const auto signal : std::exchange(m_heldSignals, {}))
        emit(this->*signal)();
    emit changed();
}

Clock::TimePoint Vantora::sampleTime() const
{
    return m_pastTime.value_or(m_clock->now());
}

Clock::TimePoint Vantora::wallTimeOf(Clock::SteadyTimePoint at) const
{
    return m_clock->now() -
           std::chrono::duration_cast<Clock::TimePoint::duration>(m_clock->steadyNow() - at);
}

void Vantora::setDiskMountPoint(const QString& mountPoint)
{
    if (mountPoint == m_diskMountPoint)
        return;
    write(m_diskMountPoint, mountPoint, &Vantora::diskMountPointChanged);
    m_diskHistory.clear();
    notify(&Vantora::diskHistoryChanged);
    const bool mounted = isMounted(mountPoint);
    if (mounted != m_diskMounted)
        write(m_diskMounted, mounted, &Vantora::diskMountedChanged);
    // While sampling, the new file system's figures come at once rather
    // than with the next pass.
    if (m_timer && mounted) {
        if (const std::optional<SpaceUse> disk = readDisk(mountPoint))
            publishDisk(*disk, m_clock->steadyNow());
    }
}

bool Vantora::isMounted(const QString& mountPoint) const
{
    // "/" always is. A chosen file system counts whatever its type, also
    // one that the listing leaves out; without a listing nothing else can
    // be told apart from the directory it would be mounted on.
    if (mountPoint == QStringLiteral("/"))
        return true;
    if (const std::optional<bool> mounted = m_reader->isMountPoint(mountPoint))
        return *mounted;
    return m_mountListing && m_mountListing->contains(mountPoint);
}

std::optional<QList<DiskIOStat>> Vantora::takeDiskRates(QStringList& names)
{
    return diskRates(m_reader->diskCounters(), m_clock->steadyNow(), names);
}

std::optional<QList<DiskIOStat>> Vantora::diskRates(const std::optional<DiskCounters>& counters,
                                                    Clock::SteadyTimePoint now, QStringList& names)
{
    // A failed reading leaves the last counters and their time alone, so
    // that the next rates span the gap.
    if (!counters)
        return std::nullopt;
    const double elapsed = std::chrono::duration<double>(now - m_lastDiskUpdate).count();
    m_lastDiskUpdate = now;
    // The first reading's rates cover no time: they weigh nothing.
    m_lastDiskElapsed = m_previousDiskCounters.isEmpty() ? 0.0 : elapsed;

    names = counters->keys();
    names.sort();
    QList<DiskIOStat> list;
    list.reserve(names.size());
    for (const QString& name : std::as_const(names)) {
        const DiskByteCounters current = counters->value(name);
        // A disk read for the first time moved nothing yet.
        const DiskByteCounters previous = m_previousDiskCounters.value(name, current);
        list.append(DiskIOStat::make(
            name, rate(counterDelta(current.readBytes, previous.readBytes), elapsed),
            rate(counterDelta(current.writtenBytes, previous.writtenBytes), elapsed)));
    }
    m_previousDiskCounters = *counters;
    return list;
}

std::optional<Vantora::PressureShares> Vantora::takePressureShares(bool& available)
{
    const std::optional<PressureReading> reading = m_reader->pressure();
    available = reading.has_value();
    if (!reading) {
        if (!m_pressureFailureSaid) {
            m_pressureFailureSaid = true;
            std::fputs("Pressure stall information is not available\n", stderr);
            std::fflush(stderr);
        }
        return std::nullopt;
    }
    return pressureShares(reading, m_clock->steadyNow());
}

std::optional<Vantora::PressureShares>
Vantora::pressureShares(const std::optional<PressureReading>& reading, Clock::SteadyTimePoint now)
{
    if (!reading)
        return std::nullopt;
    const std::optional<PressureReading> previous = m_previousPressure;
    const auto elapsed = std::chrono::duration<double, std::micro>(now - m_lastPressureUpdate);
    m_previousPressure = reading;
    m_lastPressureUpdate = now;
    // The first reading has nothing to compare with; one with no time
    // passed gives no share.
    if (!previous || !(elapsed.count() > 0.0))
        return std::nullopt;
    const auto share = [&](quint64 current, quint64 before) {
        const double percent =
            static_cast<double>(counterDelta(current, before)) / elapsed.count() * 100.0;
        return std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    };
    return PressureShares{share(reading->cpuMicroseconds, previous->cpuMicroseconds),
                          share(reading->memoryMicroseconds, previous->memoryMicroseconds),
                          share(reading->ioMicroseconds, previous->ioMicroseconds)};
}

void Vantora::publishMore(const MoreReadings& more, bool chosen)
{
    if (more.swap) {
        write(m_swapTotal, more.swap->total, &Vantora::swapTotalChanged);
        write(m_swapFree, more.swap->free, &Vantora::swapFreeChanged);
        write(m_swapUsed, more.swap->used, &Vantora::swapUsedChanged);
        if (more.swap->total > 0) {
            m_spans.add({QStringLiteral("swap"), {}}, more.at, more.swap->percent);
            BoundedHistory::append(m_swapHistory, Sample(sampleTime(), more.swap->percent),
                                   maxHistory);
            notify(&Vantora::swapHistoryChanged);
        }
    }
    if (more.diskActivity)
        publishDiskActivity(*more.diskActivity, more.disks, more.at, more.diskElapsed);
    if (more.pressureAvailable != m_pressureAvailable)
        write(m_pressureAvailable, more.pressureAvailable, &Vantora::pressureAvailableChanged);
    if (more.pressure)
        publishPressure(*more.pressure, more.at);
    if (more.fileSystems && *more.fileSystems != m_fileSystems)
        write(m_fileSystems, *more.fileSystems, &Vantora::fileSystemsChanged);
    if (chosen && more.mounted != m_diskMounted)
        write(m_diskMounted, more.mounted, &Vantora::diskMountedChanged);
}

void Vantora::publishDiskActivity(const QList<DiskIOStat>& list, const QStringList& names,
                                  Clock::SteadyTimePoint at, double elapsed)
{
    write(m_diskActivity, list, &Vantora::diskActivityChanged);
    // Each disk's rates weighted by the seconds they cover, and the total
    // over every disk as the series with no name.
    double readTotal = 0.0, writeTotal = 0.0;
    for (const DiskIOStat& stat : list) {
        const auto read = static_cast<double>(stat.readBps);
        const auto written = static_cast<double>(stat.writeBps);
        m_spans.add({QStringLiteral("diskRead"), stat.disk}, at, read, elapsed);
        m_spans.add({QStringLiteral("diskWrite"), stat.disk}, at, written, elapsed);
        readTotal += read;
        writeTotal += written;
    }
    if (!list.isEmpty()) {
        m_spans.add({QStringLiteral("diskRead"), {}}, at, readTotal, elapsed);
        m_spans.add({QStringLiteral("diskWrite"), {}}, at, writeTotal, elapsed);
    }
    BoundedHistory::append(m_diskActivityTimes, wallTimeOf(at), maxHistory);
    // As the interfaces' series: every series gains a record, its disk's or
    // a zero one, and a series of a disk that went away is let go once it
    // holds nothing but zeros.
    qsizetype next = 0; // list and names are in the same order
    for (auto it = m_diskActivityHistory.begin(); it != m_diskActivityHistory.end();) {
        while (next < list.size() && list[next].disk < it.key())
            ++next;
        if (next < list.size() && list[next].disk == it.key()) {
            BoundedHistory::append(it.value(), list[next], maxHistory);
            ++it;
            continue;
        }
        BoundedHistory::append(it.value(), DiskIOStat::make(it.key(), 0, 0), maxHistory);
        const bool quiet =
            it.value().size() >= maxHistory &&
            std::all_of(it.value().cbegin(), it.value().cend(),
                        [](const DiskIOStat& s) { return s.readBps == 0 && s.writeBps == 0; });
        if (quiet)
            it = m_diskActivityHistory.erase(it);
        else
            ++it;
    }
    for (const DiskIOStat& stat : list) {
        if (!m_diskActivityHistory.contains(stat.disk))
            m_diskActivityHistory.insert(stat.disk, QList<DiskIOStat>{stat});
    }
    notify(&Vantora::diskActivityHistoryChanged);
    if (names != m_disks)
        write(m_disks, names, &Vantora::disksChanged);
}

void Vantora::publishPressure(const PressureShares& shares, Clock::SteadyTimePoint at)
{
    const Clock::TimePoint now = sampleTime();
    m_spans.add({QStringLiteral("cpuPressure"), {}}, at, shares.cpu);
    m_spans.add({QStringLiteral("memoryPressure"), {}}, at, shares.memory);
    m_spans.add({QStringLiteral("ioPressure"), {}}, at, shares.io);
    write(m_cpuPressure, shares.cpu, &Vantora::cpuPressureChanged);
    write(m_memoryPressure, shares.memory, &Vantora::memoryPressureChanged);
    write(m_ioPressure, shares.io, &Vantora::ioPressureChanged);
    BoundedHistory::append(m_cpuPressureHistory, Sample(now, shares.cpu), maxHistory);
    notify(&Vantora::cpuPressureHistoryChanged);
    BoundedHistory::append(m_memoryPressureHistory, Sample(now, shares.memory), maxHistory);
    notify(&Vantora::memoryPressureHistoryChanged);
    BoundedHistory::append(m_ioPressureHistory, Sample(now, shares.io), maxHistory);
    notify(&Vantora::ioPressureHistoryChanged);
}

void Vantora::fill(const QList<PastReading>& readings)
{
    if (m_filled || m_cpuRecord.read || m_memoryRecord.read || m_diskRecord.read)
        return;
    m_filled = true;
    // The readings' wall-clock times on the monotonic clock, at the offset
    // between the two clocks now.
    const Clock::TimePoint wallNow = m_clock->now();
    const Clock::SteadyTimePoint steadyNow = m_clock->steadyNow();
    const auto steadyAt = [&](Clock::TimePoint t) {
        return steadyNow -
               std::chrono::duration_cast<Clock::SteadyTimePoint::duration>(wallNow - t);
    };

    // Worked out here, on the thread that takes a pass's readings, in the
    // order a pass works them out; published in one update after what the
    // passes before have posted.
    struct Pass
    {
        Clock::TimePoint wall;
        std::optional<CpuLoad> load;
        std::optional<SpaceUse> memory;
        std::optional<SpaceUse> disk;
        MoreReadings more;
    };
    std::vector<Pass> passes;
    std::vector<PastCounters> network;
    std::optional<Clock::TimePoint> last;
    for (const PastReading& r : readings) {
        if (last && r.takenAt <= *last)
            continue;
        const bool starts = !last || !r.continues;
        last = r.takenAt;
        Pass p;
        p.wall = r.takenAt;
        p.more.at = steadyAt(r.takenAt);
        p.load = m_cpuHelper.updateUsage(r.processors);
        p.memory = memoryUse(r.memory, p.more.swap);
        // The past has only the root file system's figures.
        p.more.mountPoint = m_diskMountPoint;
        p.more.mounted = m_diskMounted;
        if (m_diskMountPoint == QStringLiteral("/"))
            p.disk = diskUse(r.rootFileSystem);
        p.more.diskActivity = diskRates(r.disks, p.more.at, p.more.disks);
        p.more.diskElapsed = m_lastDiskElapsed;
        p.more.pressureAvailable = r.pressure.has_value();
        p.more.pressure = pressureShares(r.pressure, p.more.at);
        network.push_back({r.network, p.more.at, starts});
        // A reading that starts the differences has taken its place in
        // them and shows nothing.
        if (!starts)
            passes.push_back(std::move(p));
    }
    const auto any = [&](auto member) {
        return std::any_of(passes.cbegin(), passes.cend(),
                           [&](const Pass& p) { return (p.*member).has_value(); });
    };
    const bool cpu = any(&Pass::load);
    const bool memory = any(&Pass::memory);
    const bool disk = any(&Pass::disk);
    if (cpu)
        m_cpuRecord.take(true);
    if (memory)
        m_memoryRecord.take(true);
    if (disk)
        m_diskRecord.take(true);

    m_mainQueue.post([this, passes = std::move(passes), cpu, memory, disk] {
        quietly([&] {
            for (const Pass& p : passes) {
                m_pastTime = p.wall;
                if (p.load)
                    publishCPU(*p.load, p.more.at);
                if (p.memory)
                    publishMemory(*p.memory, p.more.at);
                if (p.disk && p.more.mountPoint == m_diskMountPoint)
                    publishDisk(*p.disk, p.more.at);
                publishMore(p.more, false);
            }
            if (cpu && !m_cpuAvailable)
                write(m_cpuAvailable, true, &Vantora::cpuAvailableChanged);
            if (memory && !m_memoryAvailable)
                write(m_memoryAvailable, true, &Vantora::memoryAvailableChanged);
            if (disk && !m_diskAvailable)
                write(m_diskAvailable, true, &Vantora::diskAvailableChanged);
        });
    });
    // The network's counters are the background thread's: after the
    // network work of the passes before, ahead of those after.
    m_background.post([this, network = std::move(network)] { fillNetwork(network); });
}

void Vantora::fillNetwork(const std::vector<PastCounters>& readings)
{
    std::vector<NetworkPass> out;
    for (const PastCounters& r : readings) {
        if (r.starts || m_previousNetworkCounters.isEmpty()) {
            // Where the rates start from.
            m_previousNetworkCounters = r.counters;
            m_everyPassCounters.clear();
            m_passesSinceFull = 0;
            m_lastNetworkUpdate = r.at;
            m_lastFullPass = r.at;
            continue;
        }
        out.push_back(networkRates(r.counters, r.at));
    }
    m_networkFromPast = !m_previousNetworkCounters.isEmpty();
    if (out.empty())
        return;
    m_mainQueue.post([this, out = std::move(out)] {
        quietly([&] {
            for (const NetworkPass& p : out)
                publishNetwork(p);
        });
    });
}
