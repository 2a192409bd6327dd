// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskIOStat.h"
#include "NetworkFilter.h"
#include "NetworkStat.h"
#include "Sample.h"
#include "Vantora.h"

#include <QList>

#include <limits>
#include <optional>

// The numbers that the dashboard draws, as pure functions of the monitor's
// published fields.
class SeriesMath
{
public:
    // A gap in a rate graph (a pass of another machine's silence): drawn as
    // no bar and read as "no reading". A rate that is no number (NaN) still
    // reads 0.
    static constexpr double rateGap = -std::numeric_limits<double>::infinity();

    // One rate field of a NetworkStat: &NetworkStat::rxBps or &NetworkStat::txBps.
    using RateField = quint64 (NetworkStat::*)() const;

    // The value of every sample, in order.
    static QList<double> values(const QList<Sample>& samples);
    // The time every sample was taken, in order, in milliseconds since the
    // epoch.
    static QList<double> times(const QList<Sample>& samples);
    // The last `count` of the times, as those: the times of a folded
    // series's values, from the passes' times that its series are aligned
    // to at their newest end. All of them when there are fewer.
    static QList<double> newestTimes(const QList<Sample::TimePoint>& times, qsizetype count);
    // The usual time between two samples in seconds: the median of the
    // last few gaps between them, 0 with fewer than two samples.
    static double usualStep(const QList<Sample>& samples);
    // A time as those: the milliseconds since the epoch.
    static double msSinceEpoch(Sample::TimePoint t);
    // The newest value of a series; 0 for an empty one.
    static double latestValue(const QList<Sample>& samples);

    // Folds per-interface histories into one series: position by position,
    // the sum of the selected field over every counted interface that has
    // an entry there. Series are aligned at their newest end, so the last position
    // sums every interface's newest record and a series shorter than the
    // longest adds nothing to the oldest positions. The result is as long
    // as the longest series. Sums saturate at the largest 64-bit value. A
    // position where a counted series has a gap is one (rateGap).
    static QList<double> aggregateNetworkHistory(RateField field,
                                                 const Vantora::NetworkHistory& history,
                                                 const NetworkFilter& filter = {});
    // The sum of the selected field over the counted interfaces' records,
    // saturating.
    static quint64 totalRate(RateField field, const QList<NetworkStat>& stats,
                             const NetworkFilter& filter = {});

    // One rate field of a DiskIOStat: &DiskIOStat::readBps or &DiskIOStat::writeBps.
    using DiskRateField = quint64 DiskIOStat::*;
    // The same folding for per-disk histories, gaps too: every disk's when
    // `disk` is empty, else only that one's.
    static QList<double> aggregateDiskHistory(DiskRateField field,
                                              const QMap<QString, QList<DiskIOStat>>& history,
                                              const QString& disk);
    // The sum of the selected field over every disk's record, or the named
    // disk's alone; saturating.
    static quint64 totalDiskRate(DiskRateField field, const QList<DiskIOStat>& stats,
                                 const QString& disk);

    // The value that a full-height bar stands for: the fixed maximum when
    // there is one (whatever its sign), else the largest value, else 1.
    static double computedMax(const QList<double>& samples, std::optional<double> fixedMax);
    // The top of a share's graph (a percentage), from its bars' values and
    // peaks (a short span's bars have no peaks): 100 once a bar reaches
    // it, else the largest rounded up to a whole percent, and at least 10,
    // so that the usual few percent still draw.
    static double shareTop(const QList<double>& values, const QList<double>& peaks);

private:
    static quint64 saturatingAdd(quint64 a, quint64 b);
};
