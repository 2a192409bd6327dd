// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NetworkSampler.h"

#include "BoundedHistory.h"
#include "InPlace.h"
#include "Rates.h"
#include "SeriesSpans.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// A full series of records that moved nothing.
bool onlyZeros(const QList<NetworkStat>& series)
{
    return series.size() >= SamplingPace::maxHistory &&
           std::all_of(series.cbegin(), series.cend(),
                       [](const NetworkStat& s) { return s.rxBps() == 0 && s.txBps() == 0; });
}

// The rates of one interface between two of its readings `elapsed` seconds
// apart, added to `moved` when it moved any bytes.
void addIfMoved(QList<NetworkStat>& moved, const QString& name, const ByteCounters& current,
                const ByteCounters& previous, double elapsed)
{
    const quint64 rxRate = Rates::rate(Rates::counterDelta(current.rx, previous.rx), elapsed);
    const quint64 txRate = Rates::rate(Rates::counterDelta(current.tx, previous.tx), elapsed);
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

NetworkSampler::NetworkSampler(Clock::SteadyTimePoint start)
    : m_lastUpdate(start), m_lastFullPass(start)
{}

void NetworkSampler::setEveryPassWanted(std::optional<QSet<QString>> names)
{
    m_everyPassWanted = std::move(names);
    m_fullPassWanted = true;
}

std::optional<NetworkPass> NetworkSampler::take(SystemReader& reader, const Clock& clock)
{
    if (m_everyPassRead && !m_fullPassWanted && !m_fromPast && !m_previousCounters.isEmpty() &&
        !fullReadDue(clock.steadyNow())) {
        if (std::optional<InterfaceCounters> counters =
                reader.networkCountersOf(*m_everyPassRead)) {
            if (std::optional<NetworkPass> pass = partialPass(*counters, clock.steadyNow()))
                return pass;
        }
        // The reader can't, the reading failed or the links changed: this
        // pass reads them all.
    }
    return takeFullPass(reader, clock);
}

bool NetworkSampler::fullReadDue(Clock::SteadyTimePoint now) const
{
    // At the last pass of each 10 s interval, so that an interface read only
    // then puts one reading into each interval, over the same seconds as
    // the readings of those read at every pass (each covers the time since
    // the pass before); and at once when an interval ended without one (a
    // late timer).
    const qint64 here = SeriesSpans::indexAt(0, now);
    const bool lastOfInterval = SeriesSpans::indexAt(0, now + SamplingPace::interval) > here;
    return (lastOfInterval && m_fullInterval < here) || m_fullInterval < here - 1;
}

std::optional<NetworkPass> NetworkSampler::partialPass(const InterfaceCounters& counters,
                                                       Clock::SteadyTimePoint now)
{
    const QSet<QString>& names = *m_everyPassRead;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        if (!names.contains(it.key()) || !m_previousCounters.contains(it.key()))
            return std::nullopt;
    }
    for (const QString& name : names) {
        if (!counters.contains(name) && m_previousCounters.contains(name))
            return std::nullopt;
    }

    NetworkPass pass;
    pass.full = false;
    pass.everyPass = m_everyPassRead;
    pass.present = m_previousCounters;
    pass.at = now;
    pass.elapsed = std::chrono::duration<double>(now - m_lastUpdate).count();
    m_moved.clear();
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        const ByteCounters& current = it.value();
        const auto read = m_everyPassCounters.constFind(it.key());
        const ByteCounters previous =
            read != m_everyPassCounters.cend() ? read.value() : m_previousCounters.value(it.key());
        addIfMoved(m_moved, it.key(), current, previous, pass.elapsed);
        m_everyPassCounters.insert(it.key(), current);
    }
    pass.moved = m_moved;
    m_lastUpdate = now;
    ++m_passesSinceFull;
    return pass;
}

std::optional<NetworkPass> NetworkSampler::takeFullPass(SystemReader& reader, const Clock& clock)
{
    TimedInterfaceCounters reading = reader.timedNetworkCounters();
    // After a fill, until the reader has counters of its own (another
    // machine's first reply still on its way), an empty reading is none:
    // the past's counters stand, and the pass adds nothing.
    if (m_fromPast) {
        if ((!reading.counters || reading.counters->isEmpty()) && !reading.takenAt)
            return std::nullopt;
        m_fromPast = false;
    }
    // Counters no newer than the last ones (another machine that has not
    // answered since) say nothing about this pass: the rates shown stand,
    // and the history gains no copy of them, as the processors' gains no
    // bar for a pass without a new reading.
    if (reading.takenAt && *reading.takenAt == m_lastUpdate && reading.counters)
        return std::nullopt;
    // Another machine silent after it has read: each such pass is a gap,
    // and the bytes moved over the outage make no rate of any second.
    if (!reading.counters && reading.counters.failure().unanswered) {
        if (m_previousCounters.isEmpty())
            return std::nullopt;
        m_afterOutage = true;
        NetworkPass gap;
        gap.gap = true;
        gap.present = m_previousCounters;
        gap.at = clock.steadyNow();
        return gap;
    }
    // Elapsed time from the monotonic clock: setting the wall clock between
    // two readings must not turn their bytes into no rate or a wrong one.
    // Counters that failed read as no interface listed.
    InterfaceCounters counters =
        reading.counters ? *std::move(reading.counters) : InterfaceCounters{};
    NetworkPass pass = rates(std::move(counters), reading.takenAt.value_or(clock.steadyNow()));
    if (m_afterOutage) {
        m_afterOutage = false;
        pass.gap = true;
        pass.moved.clear();
    }
    return pass;
}

NetworkPass NetworkSampler::rates(InterfaceCounters counters, Clock::SteadyTimePoint now)
{
    NetworkPass pass;
    pass.at = now;
    pass.elapsed = std::chrono::duration<double>(now - m_lastUpdate).count();
    pass.sinceFull = std::chrono::duration<double>(now - m_lastFullPass).count();
    pass.passes = m_passesSinceFull + 1;
    // Only when some passes read only some: else every interface was read
    // at the pass before.
    if (m_passesSinceFull > 0)
        pass.everyPass = m_everyPassRead;

    ListingWalk before(m_previousCounters);
    m_moved.clear();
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
        addIfMoved(m_moved, it.key(), current, previous, elapsed);
    }
    pass.moved = m_moved;
    pass.present = counters;
    m_previousCounters = std::move(counters);
    m_everyPassCounters.clear();
    m_passesSinceFull = 0;
    m_lastUpdate = now;
    m_lastFullPass = now;
    // The interval whose last pass this is, or the one before.
    const qint64 here = SeriesSpans::indexAt(0, now);
    m_fullInterval = SeriesSpans::indexAt(0, now + SamplingPace::interval) > here ? here : here - 1;
    m_everyPassRead = m_everyPassWanted;
    m_fullPassWanted = false;
    return pass;
}

unsigned NetworkSampler::publish(const NetworkPass& pass, Clock::TimePoint wall, SpanHistory& spans)
{
    if (pass.gap) {
        // The rates shown stand, dimmed with the other figures; every
        // series gains a gap, and the coarse history nothing.
        for (auto it = m_history.begin(); it != m_history.end(); ++it)
            BoundedHistory::append(it.value(), NetworkStat::gap(it.key()),
                                   SamplingPace::maxHistory);
        BoundedHistory::append(m_times, wall, SamplingPace::maxHistory);
        // Announced as every pass's, the rates unchanged.
        return Stats | HistoryChanged;
    }
    const InterfaceCounters& present = pass.present;
    const QList<NetworkStat>& list = pass.moved;
    if (pass.full) {
        InPlace::copy(m_stats, list);
    } else {
        // The others' last rates stand until they are read again.
        QList<NetworkStat> stats;
        stats.reserve(m_stats.size() + list.size());
        for (const NetworkStat& s : std::as_const(m_stats)) {
            if (!pass.everyPass->contains(s.interfaceName()))
                stats.append(s);
        }
        stats += list;
        m_stats = std::move(stats);
    }
    // The listing changes only with a pass that read every interface.
    const bool listingChanged = pass.full && !sameListing(present, m_lastListing);
    // Each interface listed in the pass adds its rates, weighted by the
    // seconds they cover, so that an interval's mean is the bytes moved
    // over its seconds; one that moved nothing adds zeros. An interface
    // that is gone adds nothing: its intervals stay gaps until it ages out.
    m_spanFeed.add(spans, pass, listingChanged);
    BoundedHistory::append(m_times, wall, SamplingPace::maxHistory);

    if (!pass.full) {
        publishPartialHistory(pass);
        return Stats | HistoryChanged;
    }

    // The first record of each listed name; a name listed twice keeps its
    // first record.
    QHash<QString, qsizetype>& listed = m_listed;
    InPlace::empty(listed);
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
        return pass.readEveryPass(name) ? 1 : std::min<int>(pass.passes, SamplingPace::maxHistory);
    };
    const auto appendRecords = [](QList<NetworkStat>& series, const NetworkStat& record, int n) {
        // The newest is the record in networkStats; each before it one of
        // its own, with the same rates.
        for (int i = 1; i < n; ++i)
            BoundedHistory::append(
                series, NetworkStat(record.interfaceName(), record.rxBps(), record.txBps()),
                SamplingPace::maxHistory);
        BoundedHistory::append(series, record, SamplingPace::maxHistory);
    };
    for (auto it = m_history.begin(); it != m_history.end();) {
        const auto found = listed.constFind(it.key());
        if (found != listed.cend()) {
            appendRecords(it.value(), list[found.value()], records(it.key()));
            listed.erase(found);
            ++it;
            continue;
        }
        appendRecords(it.value(), NetworkStat(it.key(), 0, 0), records(it.key()));
        if (!present.isEmpty() && !present.contains(it.key()) && onlyZeros(it.value()))
            it = m_history.erase(it);
        else
            ++it;
    }
    // What is left was listed for the first time, or moved for the first
    // time.
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        QList<NetworkStat> series;
        appendRecords(series, list[it.value()], records(it.key()));
        m_history.insert(it.key(), std::move(series));
    }
    unsigned changes = Stats | HistoryChanged;

    // Names change rarely: worked out and announced only when they do.
    if (!listingChanged)
        return changes;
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
    if (names != m_interfaces) {
        m_interfaces = std::move(names);
        changes |= Interfaces;
    }
    if (physical != m_physicalInterfaces) {
        m_physicalInterfaces = std::move(physical);
        changes |= PhysicalInterfaces;
    }
    return changes;
}

void NetworkSampler::publishPartialHistory(const NetworkPass& pass)
{
    // Only the interfaces read: the others' series wait for their next
    // reading, which brings the records of the passes between.
    for (const QString& name : std::as_const(*pass.everyPass)) {
        const auto moved =
            std::find_if(pass.moved.cbegin(), pass.moved.cend(),
                         [&](const NetworkStat& s) { return s.interfaceName() == name; });
        auto series = m_history.find(name);
        if (moved != pass.moved.cend()) {
            if (series == m_history.end())
                m_history.insert(name, QList<NetworkStat>{*moved});
            else
                BoundedHistory::append(series.value(), *moved, SamplingPace::maxHistory);
        } else if (series != m_history.end()) {
            BoundedHistory::append(series.value(), NetworkStat(name, 0, 0),
                                   SamplingPace::maxHistory);
        }
    }
}

std::vector<NetworkPass> NetworkSampler::fill(const std::vector<PastCounters>& readings)
{
    std::vector<NetworkPass> out;
    for (const PastCounters& r : readings) {
        if (r.starts || m_previousCounters.isEmpty()) {
            // Where the rates start from.
            m_previousCounters = r.counters;
            m_everyPassCounters.clear();
            m_passesSinceFull = 0;
            m_lastUpdate = r.at;
            m_lastFullPass = r.at;
            continue;
        }
        out.push_back(rates(r.counters, r.at));
    }
    m_fromPast = !m_previousCounters.isEmpty();
    return out;
}
