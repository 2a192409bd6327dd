// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SwapSampler.h"

#include "BoundedHistory.h"
#include "SpaceMath.h"

#include <algorithm>

SwapSampler::Reading SwapSampler::take(const ::Reading<MemoryReading>& reading)
{
    Reading r{
        use(reading.optional()), std::nullopt, {}, !reading && m_record.gap(reading.failure())};
    r.stands = m_record.take(r.use.has_value(), reading.failure());
    r.reason = m_record.reason(QStringLiteral("Memory and swap could not be read"));
    return r;
}

std::optional<SpaceUse> SwapSampler::use(const std::optional<MemoryReading>& reading)
{
    // Only from a reading that the memory figures take too.
    if (!reading || reading->physicalBytes == 0)
        return std::nullopt;
    // As free shows swap: used is the size less the free space.
    SpaceUse use;
    use.total = reading->swapTotalBytes;
    use.free = std::min(reading->swapFreeBytes, use.total);
    use.used = SpaceMath::usedBytes(use.total, use.free);
    use.percent = SpaceMath::usedPercent(use.used, use.total);
    return use;
}

bool SwapSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    bool changed = false;
    if (reading.use) {
        m_snapshot.total = reading.use->total;
        m_snapshot.free = reading.use->free;
        m_snapshot.used = reading.use->used;
        if (reading.use->total > 0) {
            spans.add({SeriesGroup::Swap, {}}, time.at, reading.use->percent);
            BoundedHistory::append(m_snapshot.history, Sample(time.wall, reading.use->percent),
                                   SamplingPace::maxHistory);
        } else {
            // The swap went (swapoff): the graph's bars stand one a pass,
            // the newest at its right end, so the readings from before
            // would stand there as if taken now. It starts again when swap
            // comes back. A share of no swap at all is not a reading of 0 %.
            m_snapshot.history.clear();
        }
        changed = true;
    } else if (reading.gap && !m_snapshot.history.isEmpty()) {
        BoundedHistory::append(m_snapshot.history, Sample::gap(time.wall),
                               SamplingPace::maxHistory);
        changed = true;
    }
    if (reading.stands)
        changed = setAvailable(*reading.stands, reading.reason) || changed;
    return changed;
}

bool SwapSampler::setAvailable(bool available, const QString& reason)
{
    if (available == m_snapshot.available && reason == m_snapshot.reason)
        return false;
    m_snapshot.available = available;
    m_snapshot.reason = reason;
    return true;
}

bool SwapSampler::takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep)
{
    Q_UNUSED(at);
    Reading r = takePast(past.memory);
    const bool shows = r.use.has_value();
    if (keep)
        m_pending.push(std::move(r));
    return shows;
}

bool SwapSampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
