// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BucketRing.h"

#include <algorithm>

namespace {

// Keeps per-interval sums, weights and peaks in 30 reused slots. Writers drop intervals already
// let go, claim a slot, fill it, and then move the newest mark; readers go through holds(), which
// tells a slot's present interval from a stale one. The remainder is shifted up when negative:
// interval 31 maps to slot 1, interval -1 to slot 29.
std::size_t slotOf(qint64 index)
{
    const qint64 r = index % BucketRing::count;
    return static_cast<std::size_t>(r < 0 ? r + BucketRing::count : r);
}

} // namespace

const BucketRing::Slot& BucketRing::slot(qint64 index) const
{
    return m_slots[slotOf(index)];
}

bool BucketRing::holds(qint64 index) const
{
    const Slot& s = slot(index);
    return m_has && !letGo(index) && index <= m_newest && s.readings > 0 &&
           s.index == static_cast<quint32>(index);
}

// Callers rule out let-go intervals first, since claiming one would wipe a newer interval's slot.
// With newest 100, claiming 130 empties all slots, while 129 resets just slot 9.
BucketRing::Slot& BucketRing::claim(qint64 index)
{
    // (In unsigned arithmetic: a saved bucket's number may be anything.)
    if (m_has && index > m_newest &&
        static_cast<quint64>(index) - static_cast<quint64>(m_newest) >= quint64(count))
        m_slots.fill(Slot{});
    Slot& s = m_slots[slotOf(index)];
    if (!holds(index))
        s = Slot{0.0, 0.0, 0.0, 0, static_cast<quint32>(index)};
    return s;
}

void BucketRing::noteNewest(qint64 index)
{
    if (!m_has || index > m_newest) {
        m_newest = index;
        m_has = true;
    }
}

void BucketRing::add(qint64 index, double value, double weight, quint32 readings)
{
    if (letGo(index))
        return;
    Slot& s = claim(index);
    // An empty slot's peak of 0 is not a reading, so the first value replaces it; otherwise a
    // series of negative values would peak at 0.
    s.peak = s.readings > 0 ? std::max(s.peak, value) : value;
    s.sum += value * weight;
    s.weight += weight;
    s.readings += readings;
    // Comes after claim(), which measures the jump from the old newest.
    noteNewest(index);
}

void BucketRing::merge(qint64 index, const SpanBucket& readings)
{
    if (readings.empty() || letGo(index))
        return;
    Slot& s = claim(index);
    s.peak = s.readings > 0 ? std::max(s.peak, readings.peak) : readings.peak;
    s.sum += readings.sum;
    s.weight += readings.weight;
    s.readings += readings.readings;
    noteNewest(index);
}

SpanBucket BucketRing::at(qint64 index) const
{
    if (!holds(index))
        return SpanBucket{index, 0.0, 0.0, 0.0, 0};
    const Slot& s = slot(index);
    return SpanBucket{index, s.sum, s.weight, s.peak, s.readings};
}

void BucketRing::restore(const SpanBucket& bucket)
{
    // The interval already held keeps its readings.
    if (bucket.empty() || letGo(bucket.index) || holds(bucket.index))
        return;
    // claim() has emptied the slot, so the saved bucket is assigned whole rather than added.
    claim(bucket.index) = Slot{bucket.sum, bucket.weight, bucket.peak, bucket.readings,
                               static_cast<quint32>(bucket.index)};
    noteNewest(bucket.index);
}
