// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NetworkFilter.h"
#include "SeriesKey.h"
#include "SpanHistory.h"

#include <QList>
#include <QString>

// The bars of one graph on a longer span, from the monitor's coarse
// history: the mean and the peak of each interval, oldest first, from the
// oldest interval with readings to the one the newest reading fell in. An
// interval without readings inside that range is a bar of 0 with a peak of
// -1. A series with no readings in the span has no bars.
struct SpanBars
{
    QList<double> means;
    QList<double> peaks;

    // ring: 0, 1 or 2, the 10 s, 60 s or 360 s intervals.
    static SpanBars of(const SpanHistory& spans, const SeriesKey& key, int ring);
    // The sum over the counted series of one group (Download). Counting
    // every one, it is the group's total series (the one with no name),
    // exact in means and peaks. Otherwise an interval's mean is the sum of
    // the counted series' means and its peak the sum of their peaks (the
    // most the total can have reached; exact for one series), and it has
    // readings when any of them has.
    static SpanBars sum(const SpanHistory& spans, SeriesGroup group, const NetworkFilter& counted,
                        int ring);
};
