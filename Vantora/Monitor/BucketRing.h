#pragma once

#include "SpanBucket.h"

#include <array>

// The newest 30 intervals of one width, for one series. Interval n holds
// the readings whose time, counted on the monotonic clock, falls in
// [n × width, (n + 1) × width). Adding a reading and looking an interval
// up take constant time, whatever the run's length: interval n lives in
// slot n mod 30, and a slot that holds an older interval than the one
// asked for holds none of its readings.
class BucketRing
{
public:
    static constexpr qsizetype count = 30;

    // A reading of interval `index` with its weight: 1 for a level (a
    // load, a share in use), the seconds it covers for a rate. A reading
    // older than the 30 intervals held is dropped. `readings` > 1 adds
    // that many readings of the same value whose weights sum to `weight`.
    void add(qint64 index, double value, double weight, quint32 readings = 1);
    // Adds the readings of a bucket of a narrower ring that lies within
    // interval `index`.
    void merge(qint64 index, const SpanBucket& readings);
    // Interval `index`, empty when it holds no readings or is no longer
    // held.
    SpanBucket at(qint64 index) const;
    // Puts back a bucket kept from before (a saved one). The interval
    // already held keeps its readings: a bucket never replaces a newer or
    // the same interval.
    void restore(const SpanBucket& bucket);
    // The newest interval with readings; has() is false before the first.
    qint64 newest() const { return m_newest; }
    bool has() const { return m_has; }

private:
    SpanBucket& slot(qint64 index);
    const SpanBucket& slot(qint64 index) const;

    std::array<SpanBucket, count> m_slots{};
    qint64 m_newest = 0;
    bool m_has = false;
};
