#include "BucketRing.h"

#include <algorithm>

namespace {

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

BucketRing::Slot& BucketRing::claim(qint64 index)
{
    Slot& s = m_slots[slotOf(index)];
    if (!s.holds(index))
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
    s.peak = s.readings > 0 ? std::max(s.peak, value) : value;
    s.sum += value * weight;
    s.weight += weight;
    s.readings += readings;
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
    const Slot& s = slot(index);
    if (letGo(index) || !s.holds(index))
        return SpanBucket{index, 0.0, 0.0, 0.0, 0};
    return SpanBucket{index, s.sum, s.weight, s.peak, s.readings};
}

void BucketRing::restore(const SpanBucket& bucket)
{
    // The interval already held keeps its readings.
    if (bucket.empty() || letGo(bucket.index) || slot(bucket.index).holds(bucket.index))
        return;
    m_slots[slotOf(bucket.index)] = Slot{bucket.sum, bucket.weight, bucket.peak, bucket.readings,
                                         static_cast<quint32>(bucket.index)};
    noteNewest(bucket.index);
}
