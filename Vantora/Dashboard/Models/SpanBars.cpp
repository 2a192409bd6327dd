// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpanBars.h"

namespace {

SpanBars trimmed(const QList<SpanBucket>& window)
{
    SpanBars out;
    // Only the empty intervals at the front are dropped. Later ones stay as bars, so that each bar
    // keeps its place in time; a window of nothing but empty ones gives no bars.
    qsizetype first = 0;
    while (first < window.size() && window[first].empty())
        ++first;
    out.means.reserve(window.size() - first);
    out.peaks.reserve(window.size() - first);
    for (qsizetype i = first; i < window.size(); ++i) {
        const SpanBucket& b = window[i];
        out.means.append(b.empty() ? 0.0 : b.mean());
        out.peaks.append(b.empty() ? -1.0 : b.peak);
    }
    return out;
}

} // namespace

SpanBars SpanBars::of(const SpanHistory& spans, const SeriesKey& key, int ring)
{
    // Straight from the series's intervals, without a window list between.
    SpanBars out;
    const SeriesSpans* series = spans.find(key);
    if (!series || !spans.hasReadings())
        return out;
    // The end comes from the newest reading of the whole history, not of this series, so a series
    // that has fallen silent ends in empty bars rather than stopping early.
    const qint64 last = SeriesSpans::indexAt(ring, spans.newest());
    // Both ends belong to the window, hence the + 1: with a count of 4 and a last index of 10 it
    // runs from 7 to 10.
    qint64 i = last - BucketRing::count + 1;
    SpanBucket b = series->at(ring, i);
    while (b.empty() && i < last)
        b = series->at(ring, ++i);
    if (b.empty())
        return out;
    out.means.reserve(last - i + 1);
    out.peaks.reserve(last - i + 1);
    // b already holds interval i on entry. The test sits between appending and stepping on, so the
    // last interval gets its bar and none after it is asked for.
    for (;;) {
        out.means.append(b.empty() ? 0.0 : b.mean());
        out.peaks.append(b.empty() ? -1.0 : b.peak);
        if (i == last)
            return out;
        b = series->at(ring, ++i);
    }
}

SpanBars SpanBars::sum(const SpanHistory& spans, SeriesGroup group, const NetworkFilter& counted,
                       int ring)
{
    if (counted.countsAll())
        return of(spans, SeriesKey{group, QString()}, ring);
    QList<SpanBucket> total;
    // Only the indexes are taken from the total series; the figures start from zero for the
    // counted series to add to.
    for (const SpanBucket& b : spans.window(SeriesKey{group, QString()}, ring))
        total.append(SpanBucket{b.index, 0.0, 0.0, 0.0, 0});
    const auto& all = spans.series();
    // This walk needs the map to keep a group's keys together, with the empty name in front.
    for (auto it = all.lower_bound(SeriesKey{group, QString()});
         it != all.end() && it->first.group == group; ++it) {
        // The series with no name is the group's total already, and adding it would count
        // everything twice.
        if (it->first.name.isEmpty() || !counted.counts(it->first.name))
            continue;
        for (SpanBucket& t : total) {
            const SpanBucket b = it->second.at(ring, t.index);
            if (b.empty())
                continue;
            // Summed as means with a weight of 1, so that mean() gives the
            // sum of the means.
            t.sum += b.mean();
            t.weight = 1.0;
            // Means of 2 and 3 with peaks of 4 and 5 make a bar of 5 with a peak of 9.
            t.peak = t.empty() ? b.peak : t.peak + b.peak;
            t.readings += b.readings;
        }
    }
    return trimmed(total);
}
