// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CpuSampler.h"

#include "BoundedHistory.h"
#include "InPlace.h"

#include <cmath>

// Turns processor ticks into loads and writes them into the section's figures and histories. take
// and takePast work a reading out against the helper's one previous snapshot, so they must run in
// the order the ticks were read. publish then stores the result and returns the change bits; a
// reading with neither load nor gap adds nothing to the histories.
CpuSampler::Reading CpuSampler::take(const ::Reading<std::vector<ProcessorTicks>>& ticks)
{
    Reading reading;
    reading.gap = !ticks && m_record.gap(ticks.failure());
    reading.load = m_helper.updateUsage(ticks.optional());
    const bool read = reading.load.has_value();
    if (read && m_afterGap) {
        // The helper has already kept these ticks as the next baseline, so only the load is
        // dropped; read stays true and the record counts a success.
        reading.load.reset();
        reading.gap = true;
    }
    // Two gap passes and then two good ones give gap, gap, gap, load: a successful reading clears
    // the flag, a failure that is no gap keeps it.
    m_afterGap = (reading.gap && !read) || (m_afterGap && !read);
    reading.stands = m_record.take(read, ticks.failure());
    reading.reason = m_record.reason(QStringLiteral("The processors could not be read"));
    return reading;
}

CpuSampler::Reading CpuSampler::takePast(const std::optional<std::vector<ProcessorTicks>>& ticks)
{
    // With stands empty, publish leaves the availability as it was.
    return {m_helper.updateUsage(ticks), std::nullopt, {}};
}

unsigned CpuSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    unsigned changes = reading.load ? publishLoad(*reading.load, time, spans) : 0u;
    if (reading.gap) {
        constexpr qsizetype maxHistory = SamplingPace::maxHistory;
        BoundedHistory::append(m_history, Sample::gap(time.wall), maxHistory);
        for (QList<Sample>& core : m_coreHistory)
            BoundedHistory::append(core, Sample::gap(time.wall), maxHistory);
        changes |= History | CoreHistory;
    }
    if (reading.stands)
        changes |= setAvailable(*reading.stands, reading.reason);
    return changes;
}

unsigned CpuSampler::publishLoad(const CpuLoad& load, const PassTime& time, SpanHistory& spans)
{
    constexpr qsizetype maxHistory = SamplingPace::maxHistory;
    spans.add({SeriesGroup::Cpu, {}}, time.at, load.overall);
    spans.addEach(SeriesGroup::Core, load.perCore, time.at);
    m_usage = load.overall;
    BoundedHistory::append(m_history, Sample(time.wall, load.overall), maxHistory);
    InPlace::copy(m_coreUsages, load.perCore);
    unsigned changes = Usage | History | CoreUsages | CoreHistory;
    // Compared before copying, so CoreOnline is reported only when it changed.
    if (m_coreOnline != load.online) {
        InPlace::copy(m_coreOnline, load.online);
        changes |= CoreOnline;
    }
    // Processors keep their series by number; one without a load this pass
    // (offline) keeps its series as it was.
    if (m_coreHistory.size() < load.perCore.size())
        m_coreHistory.resize(load.perCore.size());
    for (qsizetype i = 0; i < load.perCore.size(); ++i) {
        if (!std::isnan(load.perCore[i]))
            BoundedHistory::append(m_coreHistory[i], Sample(time.wall, load.perCore[i]),
                                   maxHistory);
    }
    return changes;
}
