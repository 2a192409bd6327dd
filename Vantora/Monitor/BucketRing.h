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
    // What a slot keeps of its interval: the bucket, less all but the low
    // 32 bits of its number. Only an interval among the newest 30 is ever
    // looked for in a slot, and of those only one has the slot's number
    // mod 30; a slot left from an older interval with the same low bits
    // would lie 15 × 2^32 intervals back. 32 bytes rather than 40, where a
    // thousand processors keep 90 each.
    struct Slot
    {
        double sum = 0.0;
        double weight = 0.0;
        double peak = 0.0;
        quint32 readings = 0;
        quint32 index = 0;

        bool holds(qint64 interval) const
        {
            return readings > 0 && index == static_cast<quint32>(interval);
        }
    };
    static_assert(sizeof(Slot) == 32);

    // Whether interval `index` is older than the 30 held.
    bool letGo(qint64 index) const { return m_has && index <= m_newest - count; }
    // The slot of interval `index`, emptied first when it holds another
    // one (one let go: a newer one would be 30 past the newest).
    Slot& claim(qint64 index);
    const Slot& slot(qint64 index) const;
    void noteNewest(qint64 index);

    std::array<Slot, count> m_slots{};
    qint64 m_newest = 0;
    bool m_has = false;
};
