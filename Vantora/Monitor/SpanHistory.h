// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "SeriesKey.h"
#include "SeriesSpans.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <vector>

// The coarse history of every series the monitor keeps, by name, for the
// spans longer than its 30 readings. The monitor feeds it a reading of each
// series at each pass; a series comes into being with its first reading and
// goes once all its readings are older than the longest span (a processor
// or an interface that went away), or when let go sooner. Adding a series to the monitor takes
// one add() call where it appends the reading.
class SpanHistory
{
public:
    SpanHistory() = default;
    // It points into itself.
    SpanHistory(const SpanHistory&) = delete;
    SpanHistory& operator=(const SpanHistory&) = delete;

    // `readings` > 1: that many readings of one value, weights summed.
    void add(const SeriesKey& key, Clock::SteadyTimePoint t, double value, double weight = 1.0,
             quint32 readings = 1);
    // Each value as the series {group, its position}: one per processor.
    void addEach(SeriesGroup group, const QList<double>& values, Clock::SteadyTimePoint t);

    const SeriesSpans* find(const SeriesKey& key) const;
    const std::map<SeriesKey, SeriesSpans>& series() const { return m_series; }
    // The series of that name, made empty when there is none: for putting
    // saved buckets back.
    SeriesSpans& series(const SeriesKey& key);
    // Lets a series go before it ages out.
    void remove(const SeriesKey& key);

    // The time of the newest reading; false before the first.
    bool hasReadings() const { return m_hasReadings; }
    Clock::SteadyTimePoint newest() const { return m_newest; }

    // The 30 intervals of a ring that end with the one the newest reading
    // fell in, oldest first; empty ones where the series has no readings.
    QList<SpanBucket> window(const SeriesKey& key, int ring) const;

private:
    void note(Clock::SteadyTimePoint t);
    SeriesSpans& at(const SeriesKey& key);

    std::map<SeriesKey, SeriesSpans> m_series;
    // The same series by hash, for the lookups of every pass.
    QHash<SeriesKey, SeriesSpans*> m_index;
    // addEach's series by position, found once rather than at every pass.
    std::map<SeriesGroup, std::vector<SeriesSpans*>> m_each;
    Clock::SteadyTimePoint m_newest{};
    bool m_hasReadings = false;
    // The longest ring's interval at the last look for aged-out series.
    qint64 m_sweptAt = 0;
};
