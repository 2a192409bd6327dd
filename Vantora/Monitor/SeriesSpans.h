// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BucketRing.h"
#include "Clock.h"

#include <array>
#include <chrono>

// One series's coarse history: 30 intervals each of 10 s, 60 s and 360 s,
// so 5 minutes, 30 minutes and 3 hours of it, aligned on the monotonic
// clock. A reading goes into its 10 s interval; when the next one opens,
// the interval just closed is added to the 60 s and 360 s intervals it
// lies in (each wider interval is a whole number of 10 s ones), so a pass
// writes one interval rather than three. Looking an interval up adds the
// open 10 s interval where it belongs; both take constant time.
class SeriesSpans
{
public:
    static constexpr int ringCount = 3;
    static constexpr std::array<std::chrono::seconds, ringCount> widths{
        std::chrono::seconds(10), std::chrono::seconds(60), std::chrono::seconds(360)};

    // The number of the interval of ring `ring` that time t falls in.
    static qint64 indexAt(int ring, Clock::SteadyTimePoint t);

    // `readings` > 1: that many readings of one value, weights summed.
    void add(Clock::SteadyTimePoint t, double value, double weight = 1.0, quint32 readings = 1);

    // Interval `index` of a ring, with the readings not yet passed on to
    // it; empty where there are none.
    SpanBucket at(int ring, qint64 index) const;
    // A ring's newest interval with readings; has() is false before the
    // first.
    qint64 newest(int ring) const;
    // Puts back a bucket kept from before into one ring (see
    // BucketRing::restore), whatever interval it falls in: live readings
    // that fall in it join it. The 10 s ring goes first: its newest kept
    // interval becomes the open one again, and the wider rings' kept
    // intervals that hold it are put back less its readings, which reach
    // them again as it closes.
    void restore(int ring, const SpanBucket& bucket);

    // Whether no reading held is above zero (an interface that moved
    // nothing in the longest span).
    bool quiet() const;
    // Whether every reading held is older than the longest span at time
    // t: the series shows nowhere any more.
    bool agedOut(Clock::SteadyTimePoint t) const;

private:
    // The interval of ring `ring` that 10 s interval `index` lies in.
    static qint64 widen(int ring, qint64 index);
    void passOn(const SpanBucket& closed);

    std::array<BucketRing, ringCount> m_rings;
    // The 10 s interval that live readings go into, not yet passed on.
    qint64 m_open = 0;
    bool m_hasOpen = false;
    // Whether the open interval is a kept one, put back with no live
    // readings since.
    bool m_openKept = false;
};
