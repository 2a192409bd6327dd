#pragma once

#include "BucketRing.h"
#include "Clock.h"

#include <array>
#include <chrono>

// One series's coarse history: 30 intervals each of 10 s, 60 s and 360 s,
// so 5 minutes, 30 minutes and 3 hours of it, aligned on the monotonic
// clock. Every reading goes into all three at once, in constant time.
class SeriesSpans
{
public:
    static constexpr int ringCount = 3;
    static constexpr std::array<std::chrono::seconds, ringCount> widths{
        std::chrono::seconds(10), std::chrono::seconds(60), std::chrono::seconds(360)};

    // The number of the interval of ring `ring` that time t falls in.
    static qint64 indexAt(int ring, Clock::SteadyTimePoint t);

    void add(Clock::SteadyTimePoint t, double value, double weight = 1.0);

    const BucketRing& ring(int ring) const { return m_rings[static_cast<std::size_t>(ring)]; }
    BucketRing& ring(int ring) { return m_rings[static_cast<std::size_t>(ring)]; }

    // Whether every reading held is older than the longest span at time
    // t: the series shows nowhere any more.
    bool agedOut(Clock::SteadyTimePoint t) const;

private:
    std::array<BucketRing, ringCount> m_rings;
};
