// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DiskActivitySampler.h"

#include "DiskActivitySource.h"

#include "BoundedHistory.h"
#include "InPlace.h"
#include "Rates.h"
#include "SystemReader.h"

#include <algorithm>

DiskActivitySampler::Reading DiskActivitySampler::take(const SystemReader& reader,
                                                       Clock::SteadyTimePoint now)
{
    DiskActivitySource* source = reader.source<DiskActivitySource>();
    return take(source ? source->diskCounters() : ReadingFailure::notKept(), now);
}

DiskActivitySampler::Reading DiskActivitySampler::take(const ::Reading<DiskCounters>& counters,
                                                       Clock::SteadyTimePoint now)
{
    Reading r = rates(counters.optional(), now);
    // Through another machine's silence each pass is a gap, and the bytes
    // moved over it make no rate of any second.
    const bool read = r.rates.has_value();
    r.gap = !read && m_record.gap(counters.failure());
    if (read && m_afterGap) {
        r.rates.reset();
        r.gap = true;
    }
    m_afterGap = !read && (r.gap || m_afterGap);
    r.stands = m_record.take(read, counters.failure());
    r.reason = m_record.reason(QStringLiteral("The disks could not be read"));
    return r;
}

DiskActivitySampler::Reading
DiskActivitySampler::takePast(const std::optional<DiskCounters>& counters,
                              Clock::SteadyTimePoint at)
{
    return rates(counters, at);
}

DiskActivitySampler::Reading DiskActivitySampler::rates(const std::optional<DiskCounters>& counters,
                                                        Clock::SteadyTimePoint now)
{
    Reading r;
    // A failed reading leaves the last counters and their time alone, so
    // that the next rates span the gap.
    if (!counters)
        return r;
    const double elapsed = std::chrono::duration<double>(now - m_lastUpdate).count();
    m_lastUpdate = now;
    // The first reading's rates cover no time: they weigh nothing.
    r.elapsed = m_previous.isEmpty() ? 0.0 : elapsed;

    // The names in order, sorted again only when the disks changed; the
    // rates written over the last pass's in their room.
    const bool sameDisks = m_disks.size() == counters->size() &&
                           std::all_of(m_disks.cbegin(), m_disks.cend(), [&](const QString& name) {
                               return counters->contains(name);
                           });
    if (!sameDisks) {
        m_disks = counters->keys();
        m_disks.sort();
    }
    r.disks = m_disks;
    m_rates.clear();
    m_rates.reserve(m_disks.size());
    for (const QString& name : std::as_const(m_disks)) {
        const DiskByteCounters current = counters->value(name);
        // A disk read for the first time moved nothing yet.
        const DiskByteCounters previous = m_previous.value(name, current);
        m_rates.append(DiskIOStat::make(
            name, Rates::rate(Rates::counterDelta(current.readBytes, previous.readBytes), elapsed),
            Rates::rate(Rates::counterDelta(current.writtenBytes, previous.writtenBytes),
                        elapsed)));
    }
    r.rates = m_rates;
    m_previous = *counters;
    return r;
}

bool DiskActivitySampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    bool changed = false;
    if (reading.rates) {
        publishRates(reading, time, spans);
        changed = true;
    } else if (reading.gap) {
        // The rates shown stand, dimmed with the other figures; the spans
        // gain nothing.
        constexpr qsizetype maxHistory = SamplingPace::maxHistory;
        for (auto it = m_snapshot.history.begin(); it != m_snapshot.history.end(); ++it)
            BoundedHistory::append(it.value(), DiskIOStat::makeGap(it.key()), maxHistory);
        BoundedHistory::append(m_snapshot.times, time.wall, maxHistory);
        changed = true;
    }
    if (reading.stands)
        changed = setAvailable(*reading.stands, reading.reason) || changed;
    return changed;
}

bool DiskActivitySampler::setAvailable(bool available, const QString& reason)
{
    if (available == m_snapshot.available && reason == m_snapshot.reason)
        return false;
    m_snapshot.available = available;
    m_snapshot.reason = reason;
    return true;
}

void DiskActivitySampler::publishRates(const Reading& reading, const PassTime& time,
                                       SpanHistory& spans)
{
    constexpr qsizetype maxHistory = SamplingPace::maxHistory;
    const QList<DiskIOStat>& list = *reading.rates;
    const double elapsed = reading.elapsed;
    InPlace::copy(m_snapshot.rates, list);
    // Each disk's rates weighted by the seconds they cover, and the total
    // over every disk as the series with no name.
    double readTotal = 0.0, writeTotal = 0.0;
    for (const DiskIOStat& stat : list) {
        const auto read = static_cast<double>(stat.readBps);
        const auto written = static_cast<double>(stat.writeBps);
        spans.add({SeriesGroup::DiskRead, stat.disk}, time.at, read, elapsed);
        spans.add({SeriesGroup::DiskWrite, stat.disk}, time.at, written, elapsed);
        readTotal += read;
        writeTotal += written;
    }
    if (!list.isEmpty()) {
        spans.add({SeriesGroup::DiskRead, {}}, time.at, readTotal, elapsed);
        spans.add({SeriesGroup::DiskWrite, {}}, time.at, writeTotal, elapsed);
    }
    BoundedHistory::append(m_snapshot.times, time.wall, maxHistory);
    // As the interfaces' series: every series gains a record, its disk's or
    // a zero one, and a series of a disk that went away is let go once it
    // holds nothing but zeros.
    DiskActivitySnapshot::History& history = m_snapshot.history;
    qsizetype next = 0; // list and names are in the same order
    for (auto it = history.begin(); it != history.end();) {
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
            it = history.erase(it);
        else
            ++it;
    }
    for (const DiskIOStat& stat : list) {
        if (!history.contains(stat.disk))
            history.insert(stat.disk, QList<DiskIOStat>{stat});
    }
    if (reading.disks != m_snapshot.disks)
        m_snapshot.disks = reading.disks;
}

void DiskActivitySampler::take(const SectionPass& pass)
{
    m_pending.push(take(pass.reader, pass.now));
}

bool DiskActivitySampler::takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep)
{
    Reading r = takePast(past.part<DiskCounters>(), at);
    const bool shows = r.rates.has_value();
    if (keep)
        m_pending.push(std::move(r));
    return shows;
}

bool DiskActivitySampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
