// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpanHistory.h"

#include <cmath>

// Stores readings by series in a map that owns them, while a hash index and per-group position
// lists hold pointers into it. Each reading first goes through note(), which advances the newest
// time and may erase aged-out series, and only then is its series looked up or created. A pointer
// taken before note() could therefore dangle.
void SpanHistory::add(const SeriesKey& key, Clock::SteadyTimePoint t, double value, double weight,
                      quint32 readings)
{
    note(t);
    at(key).add(t, value, weight, readings);
}

SeriesSpans& SpanHistory::at(const SeriesKey& key)
{
    // A new key gets a null pointer here, filled in below through the reference; map nodes never
    // move, so it stays valid until erased.
    SeriesSpans*& found = m_index[key];
    if (!found)
        found = &m_series[key];
    return *found;
}

void SpanHistory::addEach(SeriesGroup group, const QList<double>& values, Clock::SteadyTimePoint t)
{
    // Must precede the m_each lookup, since a sweep may clear that map.
    note(t);
    std::vector<SeriesSpans*>& found = m_each[group];
    while (found.size() < static_cast<std::size_t>(values.size()))
        found.push_back(&at(SeriesKey{group, QString::number(found.size())}));
    // A value that is no number (a processor offline) is no reading.
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!std::isnan(values[i]))
            found[static_cast<std::size_t>(i)]->add(t, values[i]);
}

const SeriesSpans* SpanHistory::find(const SeriesKey& key) const
{
    return m_index.value(key, nullptr);
}

SeriesSpans& SpanHistory::series(const SeriesKey& key)
{
    return at(key);
}

void SpanHistory::remove(const SeriesKey& key)
{
    if (!m_index.remove(key))
        return;
    m_series.erase(key);
    // addEach finds its series again.
    m_each.erase(key.group);
}

QList<SpanBucket> SpanHistory::window(const SeriesKey& key, int ring) const
{
    QList<SpanBucket> out;
    if (!m_hasReadings)
        return out;
    const SeriesSpans* spans = find(key);
    const qint64 last = SeriesSpans::indexAt(ring, m_newest);
    out.reserve(BucketRing::count);
    // With a count of 30 and last at 100, this runs from 71 to 100.
    for (qint64 i = last - BucketRing::count + 1; i <= last; ++i)
        out.append(spans ? spans->at(ring, i) : SpanBucket{i, 0.0, 0.0, 0.0, 0});
    return out;
}

void SpanHistory::note(Clock::SteadyTimePoint t)
{
    // A late reading never moves the newest time back.
    if (!m_hasReadings || t > m_newest)
        m_newest = t;
    m_hasReadings = true;
    // Once each interval of the longest ring, let go of the series that
    // show in no span any more.
    const qint64 at = SeriesSpans::indexAt(SeriesSpans::ringCount - 1, m_newest);
    if (at == m_sweptAt)
        return;
    m_sweptAt = at;
    bool dropped = false;
    for (auto it = m_series.begin(); it != m_series.end();) {
        if (it->second.agedOut(m_newest)) {
            // Goes first, as erasing the node destroys the key.
            m_index.remove(it->first);
            it = m_series.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped)
        m_each.clear();
}
