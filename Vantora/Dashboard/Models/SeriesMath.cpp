// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SeriesMath.h"

#include <chrono>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

QList<double> SeriesMath::values(const QList<Sample>& samples)
{
    QList<double> out;
    out.reserve(samples.size());
    for (const Sample& s : samples)
        out.append(s.value());
    return out;
}

QList<double> SeriesMath::times(const QList<Sample>& samples)
{
    QList<double> out;
    out.reserve(samples.size());
    for (const Sample& s : samples)
        out.append(msSinceEpoch(s.timestamp()));
    return out;
}

QList<double> SeriesMath::newestTimes(const QList<Sample::TimePoint>& times, qsizetype count)
{
    QList<double> out;
    // A negative count is taken as 0 and gives an empty list; one above the size makes the
    // difference negative, which is raised to 0. With 5 times, a count of 3 starts at index 2, and
    // a count of 8 starts at 0.
    const qsizetype first = std::max<qsizetype>(0, times.size() - std::max<qsizetype>(count, 0));
    out.reserve(times.size() - first);
    for (qsizetype i = first; i < times.size(); ++i)
        out.append(msSinceEpoch(times[i]));
    return out;
}

double SeriesMath::msSinceEpoch(Sample::TimePoint t)
{
    // Counting in double keeps the part below a millisecond: 1500 microseconds become 1.5.
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

double SeriesMath::usualStep(const QList<Sample>& samples)
{
    constexpr qsizetype looked = 9;
    std::array<double, looked> steps{};
    std::size_t n = 0;
    // Walks back from the newest sample and stops after nine steps, so at most the last ten
    // samples are looked at and an older rhythm has no say.
    for (qsizetype i = samples.size() - 1; i > 0 && n < steps.size(); --i)
        steps[n++] =
            std::chrono::duration<double>(samples[i].timestamp() - samples[i - 1].timestamp())
                .count();
    if (n == 0)
        return 0.0;
    // Only the n filled entries take part, or the unused zeros would pull the median down. One
    // long pause hardly moves it: steps of 1, 1, 1, 1 and 30 s give 1. With an even n it is the
    // upper of the two middle steps.
    std::nth_element(steps.begin(), steps.begin() + n / 2, steps.begin() + n);
    return steps[n / 2];
}

double SeriesMath::latestValue(const QList<Sample>& samples)
{
    return samples.isEmpty() ? 0.0 : samples.constLast().value();
}

QList<double> SeriesMath::aggregateNetworkHistory(RateField field,
                                                  const Vantora::NetworkHistory& history,
                                                  const NetworkFilter& filter)
{
    // The longest counted series has to be known before anything is summed, as each series's
    // offset is measured from it.
    qsizetype length = 0;
    for (auto it = history.cbegin(); it != history.cend(); ++it) {
        if (filter.counts(it.key()))
            length = std::max(length, it.value().size());
    }

    // Every series ends at the newest pass: a shorter one (an interface
    // listed later than the others) starts that much further right.
    QList<quint64> sums(length, 0);
    // Gaps are marked apart, since the unsigned sums have no value to spare for one.
    QList<bool> gaps(length, false);
    for (auto it = history.cbegin(); it != history.cend(); ++it) {
        if (!filter.counts(it.key()))
            continue;
        const QList<NetworkStat>& series = it.value();
        // With a longest series of 5, one of 3 gets offset 2 and fills positions 2 to 4. The
        // offset cannot be negative, because the same filter chose the series that set the length.
        const qsizetype offset = length - series.size();
        for (qsizetype i = 0; i < series.size(); ++i) {
            sums[offset + i] = saturatingAdd(sums[offset + i], (series[i].*field)());
            gaps[offset + i] = gaps[offset + i] || series[i].isGap();
        }
    }

    QList<double> out;
    out.reserve(length);
    // A single gap outweighs the readings that other series have at the same position: a partial
    // sum would look like a drop in the rate.
    for (qsizetype i = 0; i < length; ++i)
        out.append(gaps[i] ? rateGap : static_cast<double>(sums[i]));
    return out;
}

quint64 SeriesMath::totalRate(RateField field, const QList<NetworkStat>& stats,
                              const NetworkFilter& filter)
{
    quint64 sum = 0;
    for (const NetworkStat& stat : stats) {
        if (filter.counts(stat.interfaceName()))
            sum = saturatingAdd(sum, (stat.*field)());
    }
    return sum;
}

QList<double> SeriesMath::aggregateDiskHistory(DiskRateField field,
                                               const QMap<QString, QList<DiskIOStat>>& history,
                                               const QString& disk)
{
    // Both loops must choose by this same test, or a series longer than the length would get a
    // negative offset. A name that is not in the history leaves the length 0 and the result empty.
    const auto counts = [&](const QString& name) { return disk.isEmpty() || name == disk; };
    qsizetype length = 0;
    for (auto it = history.cbegin(); it != history.cend(); ++it) {
        if (counts(it.key()))
            length = std::max(length, it.value().size());
    }

    // Aligned at the newest pass, as the network's are, gaps too.
    QList<quint64> sums(length, 0);
    QList<bool> gaps(length, false);
    for (auto it = history.cbegin(); it != history.cend(); ++it) {
        if (!counts(it.key()))
            continue;
        const QList<DiskIOStat>& series = it.value();
        const qsizetype offset = length - series.size();
        for (qsizetype i = 0; i < series.size(); ++i) {
            sums[offset + i] = saturatingAdd(sums[offset + i], series[i].*field);
            gaps[offset + i] = gaps[offset + i] || series[i].gap;
        }
    }

    QList<double> out;
    out.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        out.append(gaps[i] ? rateGap : static_cast<double>(sums[i]));
    return out;
}

quint64 SeriesMath::totalDiskRate(DiskRateField field, const QList<DiskIOStat>& stats,
                                  const QString& disk)
{
    quint64 sum = 0;
    for (const DiskIOStat& stat : stats) {
        if (disk.isEmpty() || stat.disk == disk)
            sum = saturatingAdd(sum, stat.*field);
    }
    return sum;
}

double SeriesMath::computedMax(const QList<double>& samples, std::optional<double> fixedMax)
{
    if (fixedMax)
        return *fixedMax;
    // Gaps (NaN) stand for no value.
    double top = -std::numeric_limits<double>::infinity();
    // NaN compares false and rateGap is never above the starting value, so neither can become the
    // maximum. NaN, rateGap and 3 give 3.
    for (const double v : samples)
        if (v > top)
            top = v;
    // Still at the start means that no number was found. A list of zeros gives 0 here, not 1.
    return top == -std::numeric_limits<double>::infinity() ? 1.0 : top;
}

double SeriesMath::shareTop(const QList<double>& values, const QList<double>& peaks)
{
    double top = 10.0;
    // Infinities and NaN are passed over, and the -1 that marks a bar without a peak loses to the
    // starting 10. A largest value of 3.2 gives 10, 41.3 gives 42, and 130 is cut to 100.
    for (const QList<double>* list : {&values, &peaks})
        for (double value : *list)
            if (std::isfinite(value))
                top = std::max(top, std::ceil(value));
    return std::min(top, 100.0);
}

quint64 SeriesMath::saturatingAdd(quint64 a, quint64 b)
{
    constexpr quint64 top = std::numeric_limits<quint64>::max();
    // Tested before adding, since an unsigned sum would wrap round to a small number. The
    // subtraction cannot wrap, as a is at most top. With a at top - 5, a b of 5 still fits and a b
    // of 9 gives top.
    return b > top - a ? top : a + b;
}
