// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // 32 bits of its number. Two intervals that share a slot and those bits
    // lie a multiple of 15 × 2^32 intervals apart. A slot is only looked at
    // for one of the newest 30 intervals, and when the newest moves 30 or
    // more ahead at once every slot is emptied, so what a slot holds is
    // never that far behind (that would take over 2^31 moves of less than
    // 30, 700 years of 10 s intervals). 32 bytes rather than 40, where a thousand processors keep
    // 90 each.
    struct Slot
    {
        double sum = 0.0;
        double weight = 0.0;
        double peak = 0.0;
        quint32 readings = 0;
        quint32 index = 0;
    };
    static_assert(sizeof(Slot) == 32);

    // Whether interval `index` is older than the 30 held.
    bool letGo(qint64 index) const { return m_has && index <= m_newest - count; }
    // Whether the ring holds readings of interval `index`.
    bool holds(qint64 index) const;
    // The slot of interval `index`, emptied first unless it holds that
    // interval; the others are emptied too when it lies 30 or more past the
    // newest.
    Slot& claim(qint64 index);
    const Slot& slot(qint64 index) const;
    void noteNewest(qint64 index);

    std::array<Slot, count> m_slots{};
    qint64 m_newest = 0;
    bool m_has = false;
};
