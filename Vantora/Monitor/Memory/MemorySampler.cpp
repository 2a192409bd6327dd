// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MemorySampler.h"

#include "BoundedHistory.h"
#include "SpaceMath.h"

#include <algorithm>
#include <limits>

namespace {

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

} // namespace

MemorySampler::Reading MemorySampler::take(const ::Reading<MemoryReading>& reading)
{
    Reading r{
        use(reading.optional()), std::nullopt, {}, !reading && m_record.gap(reading.failure())};
    r.stands = m_record.take(r.use.has_value(), reading.failure());
    r.reason = m_record.reason(QStringLiteral("Memory could not be read"));
    return r;
}

std::optional<SpaceUse> MemorySampler::use(const std::optional<MemoryReading>& reading)
{
    // A machine without memory is a reading gone wrong.
    if (!reading || reading->physicalBytes == 0)
        return std::nullopt;
    SpaceUse use;
    use.total = reading->physicalBytes;
    // More available than there is (a kernel's rounding, a garbled file)
    // reads as all of it free.
    use.free = std::min(freeBytes(reading->freePages, reading->reclaimablePages, reading->pageSize),
                        use.total);
    use.used = SpaceMath::usedBytes(use.total, use.free);
    use.percent = SpaceMath::usedPercent(use.used, use.total);
    return use;
}

unsigned MemorySampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    unsigned changes = 0;
    if (reading.use) {
        spans.add({SeriesGroup::Memory, {}}, time.at, reading.use->percent);
        m_use = *reading.use;
        BoundedHistory::append(m_history, Sample(time.wall, m_use.percent),
                               SamplingPace::maxHistory);
        changes = Free | Used | Total | History;
    } else if (reading.gap) {
        BoundedHistory::append(m_history, Sample::gap(time.wall), SamplingPace::maxHistory);
        changes = History;
    }
    if (reading.stands)
        changes |= setAvailable(*reading.stands, reading.reason);
    return changes;
}
