#include "SeriesSpans.h"

qint64 SeriesSpans::indexAt(int ring, Clock::SteadyTimePoint t)
{
    const qint64 width =
        std::chrono::duration_cast<std::chrono::nanoseconds>(widths[static_cast<std::size_t>(ring)])
            .count();
    const qint64 at =
        std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    // Rounded down, before the clock's origin too.
    return at >= 0 ? at / width : -((-at + width - 1) / width);
}

void SeriesSpans::add(Clock::SteadyTimePoint t, double value, double weight)
{
    for (int r = 0; r < ringCount; ++r)
        ring(r).add(indexAt(r, t), value, weight);
}

bool SeriesSpans::agedOut(Clock::SteadyTimePoint t) const
{
    const BucketRing& longest = ring(ringCount - 1);
    return !longest.has() || longest.newest() <= indexAt(ringCount - 1, t) - BucketRing::count;
}
