// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrequencySampler.h"

#include "HardwareStanding.h"

#include "FrequencySource.h"

#include "BoundedHistory.h"
#include "LogCategories.h"
#include "SystemReader.h"

#include <algorithm>
#include <limits>

// Turns processor clock readings into the published frequency snapshot and the long-term series of
// their average. Each reading, live or past, is first judged for whether the hardware is there and
// why it failed, then queued in m_pending. publishNext() takes them out oldest first, and
// publish() compares each with m_snapshot before writing to it. An available reading is reported
// as a change, even if its figures equal the last ones.
FrequencySampler::FrequencySampler(QObject* parent)
    : SectionSampler(parent), m_said(vantoraMonitor())
{}

FrequencySampler::Reading FrequencySampler::take(const SystemReader& reader)
{
    FrequencySource* source = reader.source<FrequencySource>();
    return take(source ? source->frequency() : ReadingFailure::notKept());
}

FrequencySampler::Reading FrequencySampler::take(::Reading<FrequencyReading> reading)
{
    const HardwareStanding standing = HardwareStanding::of(reading, FrequencySnapshot().reason,
                                                           m_said, QStringLiteral("frequency"));
    Reading r;
    r.unchanged = standing.unchanged;
    r.present = standing.present;
    r.reason = standing.reason;
    if (reading)
        r.frequency = std::move(reading.optional());
    return r;
}

bool FrequencySampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    const bool available = reading.frequency.has_value();
    const QString reason = available ? QString() : reading.reason;
    // An unchanged reading carries present as false and an empty reason, so it has to leave before
    // the comparisons below, which would otherwise hide a section that is on show.
    if (reading.unchanged)
        return false;
    // Hardware that the machine lacks changes nothing: the section stays
    // hidden and silent.
    if (!reading.present && !m_snapshot.present)
        return false;
    bool changed = false;
    if (reading.present != m_snapshot.present || available != m_snapshot.available ||
        reason != m_snapshot.reason) {
        m_snapshot.present = reading.present;
        m_snapshot.available = available;
        m_snapshot.reason = reason;
        changed = true;
    }
    // A failure replaces only the flags and the reason; the figures and history of the last good
    // reading stay in the snapshot.
    if (!available)
        return changed;

    const FrequencyReading& frequency = *reading.frequency;
    m_snapshot.averageMegahertz = frequency.averageMegahertz();
    m_snapshot.highestMegahertz = frequency.highestMegahertz();
    int processors = 0;
    for (const FrequencyPolicy& p : frequency.policies) {
        // The list is sized by the highest number, not by how many processors there are: 0 to 3
        // and 6 give seven entries, with 4 and 5 left NaN. Policies without a frequency count too.
        for (int n : p.processors)
            processors = std::max(processors, n + 1);
    }
    m_snapshot.processorMegahertz.fill(std::numeric_limits<double>::quiet_NaN(), processors);
    for (const FrequencyPolicy& p : frequency.policies) {
        if (!p.kilohertz)
            continue;
        for (int n : p.processors) {
            if (n >= 0)
                m_snapshot.processorMegahertz[n] = double(*p.kilohertz) / 1000.0;
        }
    }
    if (m_snapshot.averageMegahertz) {
        spans.add({SeriesGroup::Frequency, {}}, time.at, *m_snapshot.averageMegahertz);
        BoundedHistory::append(m_snapshot.history, Sample(time.wall, *m_snapshot.averageMegahertz),
                               SamplingPace::maxHistory);
    }
    return true;
}

void FrequencySampler::take(const SectionPass& pass)
{
    m_pending.push(take(pass.reader));
}

bool FrequencySampler::takePast(const PastReading& past, Clock::SteadyTimePoint, bool keep)
{
    const std::optional<FrequencyReading>& frequency = past.part<FrequencyReading>();
    if (!frequency)
        return false;
    // With keep false the reading is dropped before take(), so nothing is queued, yet the result
    // still says that the past held one.
    if (keep)
        m_pending.push(take(*frequency));
    return true;
}

bool FrequencySampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
