#include "BucketRing.h"

#include <algorithm>

namespace {

qsizetype slotOf(qint64 index)
{
    const qint64 r = index % BucketRing::count;
    return static_cast<qsizetype>(r < 0 ? r + BucketRing::count : r);
}

} // namespace

SpanBucket& BucketRing::slot(qint64 index)
{
    return m_slots[static_cast<std::size_t>(slotOf(index))];
}

const SpanBucket& BucketRing::slot(qint64 index) const
{
    return m_slots[static_cast<std::size_t>(slotOf(index))];
}

void BucketRing::add(qint64 index, double value, double weight, quint32 readings)
{
    if (m_has && index <= m_newest - count)
        return;
    SpanBucket& b = slot(index);
    if (b.empty() || b.index != index) {
        // A reading older than what the slot holds belongs to an interval
        // already let go.
        if (!b.empty() && b.index > index)
            return;
        b = SpanBucket{index, 0.0, 0.0, value, 0};
    }
    b.sum += value * weight;
    b.weight += weight;
    b.peak = std::max(b.peak, value);
    b.readings += readings;
    if (!m_has || index > m_newest) {
        m_newest = index;
        m_has = true;
    }
}

void BucketRing::merge(qint64 index, const SpanBucket& readings)
{
    if (readings.empty() || (m_has && index <= m_newest - count))
        return;
    SpanBucket& b = slot(index);
    if (b.empty() || b.index != index) {
        if (!b.empty() && b.index > index)
            return;
        b = SpanBucket{index, 0.0, 0.0, readings.peak, 0};
    }
    b.sum += readings.sum;
    b.weight += readings.weight;
    b.peak = std::max(b.peak, readings.peak);
    b.readings += readings.readings;
    if (!m_has || index > m_newest) {
        m_newest = index;
        m_has = true;
    }
}

SpanBucket BucketRing::at(qint64 index) const
{
    const SpanBucket& b = slot(index);
    if (b.empty() || b.index != index || (m_has && index <= m_newest - count))
        return SpanBucket{index, 0.0, 0.0, 0.0, 0};
    return b;
}

void BucketRing::restore(const SpanBucket& bucket)
{
    if (bucket.empty() || (m_has && bucket.index <= m_newest - count))
        return;
    SpanBucket& b = slot(bucket.index);
    if (!b.empty() && b.index >= bucket.index)
        return;
    b = bucket;
    if (!m_has || bucket.index > m_newest) {
        m_newest = bucket.index;
        m_has = true;
    }
}
