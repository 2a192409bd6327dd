// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PressureSampler.h"

#include "PressureSource.h"

#include "BoundedHistory.h"
#include "LogCategories.h"
#include "Rates.h"
#include "SystemReader.h"

#include <algorithm>
#include <cmath>

// Works out which percentage of the time since the last reading tasks stalled on CPU, memory and
// IO, from counters of stalled microseconds. Live and past readings, outages aside, meet in the
// takePast() that compares with m_previous and m_lastUpdate, so they must be taken in time order.
// Results wait in m_pending until publishNext() hands the oldest to publish(), which alone changes
// the snapshot and its histories.
PressureSampler::PressureSampler(QObject* parent) : SectionSampler(parent), m_said(vantoraMonitor())
{}

PressureSampler::Reading PressureSampler::take(const SystemReader& reader,
                                               Clock::SteadyTimePoint now)
{
    PressureSource* source = reader.source<PressureSource>();
    return take(source ? source->pressure() : ReadingFailure::notKept(), now);
}

PressureSampler::Reading PressureSampler::take(const ::Reading<PressureReading>& reading,
                                               Clock::SteadyTimePoint now)
{
    // Absent pressure is a kind of its own that never recovers: the
    // system will not start keeping it.
    if (reading) {
        m_said.recover(QStringLiteral("pressure"));
    } else if (reading.failure().unanswered) {
        // A gap: the first reading after it only starts the next share,
        // which would otherwise spread over the whole gap.
        m_previous.reset();
        m_afterOutage = true;
        Reading r;
        r.reason = reading.reason();
        r.remote = r.outage = true;
        return r;
    } else {
        const QString generic = PressureSnapshot().reason;
        m_said.fail(reading.absent() ? QStringLiteral("absent pressure")
                                     : QStringLiteral("pressure"),
                    reading.reason().isEmpty() ? generic
                                               : generic + QStringLiteral(": ") + reading.reason());
    }
    // A failed reading passes an empty optional, which leaves m_previous and m_lastUpdate as they
    // are. After good readings at 0 s and 3 s with failures between, the share covers all 3 s.
    Reading r = takePast(reading.optional(), now);
    if (!reading && !reading.reason().isEmpty())
        r.reason = reading.reason();
    r.remote = !reading && reading.failure().remote;
    // Set from m_afterOutage before that is cleared, so one good reading alone carries the gap.
    r.gap = reading && m_afterOutage;
    if (reading)
        m_afterOutage = false;
    return r;
}

PressureSampler::Reading PressureSampler::takePast(const std::optional<PressureReading>& reading,
                                                   Clock::SteadyTimePoint at)
{
    Reading r;
    r.available = reading.has_value();
    if (!reading) {
        r.reason = PressureSnapshot().reason;
        return r;
    }
    const std::optional<PressureReading> previous = m_previous;
    // Microseconds, the counters' own unit, so that their quotient is a plain fraction.
    const auto elapsed = std::chrono::duration<double, std::micro>(at - m_lastUpdate);
    // Stored before the early return, so that a reading without shares still becomes the base of
    // the next.
    m_previous = reading;
    m_lastUpdate = at;
    // The first reading has nothing to compare with; one with no time
    // passed gives no share.
    if (!previous || !(elapsed.count() > 0.0))
        return r;
    // 250000 stalled microseconds in 1000000 elapsed give 25.0. A counter that ran slightly ahead
    // of the clock, 1010000 in 1000000, would give 101 and is cut to 100. The finite check comes
    // first because clamp() does not catch a NaN.
    const auto share = [&](quint64 current, quint64 before) {
        const double percent =
            static_cast<double>(Rates::counterDelta(current, before)) / elapsed.count() * 100.0;
        return std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    };
    r.shares = Shares{share(reading->cpuMicroseconds, previous->cpuMicroseconds),
                      share(reading->memoryMicroseconds, previous->memoryMicroseconds),
                      share(reading->ioMicroseconds, previous->ioMicroseconds)};
    return r;
}

bool PressureSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    // The figures of a machine gone silent stand as they were, with a gap
    // in their histories.
    bool changed = false;
    // Histories that have no samples yet get no gap. All three get theirs together, which keeps
    // their entries in step.
    if ((reading.outage || reading.gap) && m_snapshot.available &&
        !m_snapshot.cpuHistory.isEmpty()) {
        constexpr qsizetype maxHistory = SamplingPace::maxHistory;
        for (QList<Sample>* history :
             {&m_snapshot.cpuHistory, &m_snapshot.memoryHistory, &m_snapshot.ioHistory})
            BoundedHistory::append(*history, Sample::gap(time.wall), maxHistory);
        changed = true;
    }
    // Returning here keeps `available` and the last figures through an outage. If nothing was
    // available before, the outage goes on and its reason is published.
    if (reading.outage && m_snapshot.available)
        return changed;
    if (reading.available != m_snapshot.available || reading.reason != m_snapshot.reason ||
        reading.remote != m_snapshot.remote) {
        m_snapshot.available = reading.available;
        m_snapshot.reason = reading.reason;
        m_snapshot.remote = reading.remote;
        changed = true;
    }
    // The first reading ends here: it makes the section available, but the percentages stay as
    // they were until a second one gives shares.
    if (!reading.shares)
        return changed;
    const Shares& shares = *reading.shares;
    constexpr qsizetype maxHistory = SamplingPace::maxHistory;
    // The spans are placed by the steady time, the history samples by the wall time.
    spans.add({SeriesGroup::CpuPressure, {}}, time.at, shares.cpu);
    spans.add({SeriesGroup::MemoryPressure, {}}, time.at, shares.memory);
    spans.add({SeriesGroup::IoPressure, {}}, time.at, shares.io);
    m_snapshot.cpu = shares.cpu;
    m_snapshot.memory = shares.memory;
    m_snapshot.io = shares.io;
    BoundedHistory::append(m_snapshot.cpuHistory, Sample(time.wall, shares.cpu), maxHistory);
    BoundedHistory::append(m_snapshot.memoryHistory, Sample(time.wall, shares.memory), maxHistory);
    BoundedHistory::append(m_snapshot.ioHistory, Sample(time.wall, shares.io), maxHistory);
    return true;
}

void PressureSampler::take(const SectionPass& pass)
{
    m_pending.push(take(pass.reader, pass.now));
}

bool PressureSampler::takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep)
{
    // Runs even when `keep` is false, since it moves the base on for the next reading; skipping it
    // would stretch the next share over the dropped ones. The first past reading returns false,
    // having no shares to show.
    Reading r = takePast(past.part<PressureReading>(), at);
    const bool shows = r.shares.has_value();
    if (keep)
        m_pending.push(std::move(r));
    return shows;
}

bool PressureSampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    // With nothing waiting, the result is false and the snapshot is not touched.
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
