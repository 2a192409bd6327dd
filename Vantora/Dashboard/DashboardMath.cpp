/*
 * Turns sample histories and network counters into the numbers and label texts of the graphs,
 * keeping no state between calls. The network functions take a pointer to a getter, so one loop
 * serves whichever rate the caller picks. They add through saturatingAdd, so a sum stops at the
 * largest quint64 instead of wrapping round to a small one.
 */
#include "DashboardMath.h"

#include <algorithm>
#include <limits>

QList<double> DashboardMath::values(const QList<Sample>& samples)
{
    QList<double> out;
    out.reserve(samples.size());
    for (const Sample& s : samples)
        out.append(s.value());
    return out;
}

double DashboardMath::latestValue(const QList<Sample>& samples)
{
    return samples.isEmpty() ? 0.0 : samples.constLast().value();
}

QList<double> DashboardMath::aggregateNetworkHistory(RateField field,
                                                     const Vantora::NetworkHistory& history)
{
    // Series may differ in length and are matched by index from the front, so a shorter one adds
    // nothing to the later sums: {1, 2, 3} and {10} give {11, 2, 3}.
    qsizetype length = 0;
    for (const QList<NetworkStat>& series : history)
        length = std::max(length, series.size());

    QList<double> out;
    out.reserve(length);
    for (qsizetype i = 0; i < length; ++i) {
        quint64 sum = 0;
        for (const QList<NetworkStat>& series : history) {
            if (i < series.size())
                sum = saturatingAdd(sum, (series[i].*field)());
        }
        out.append(static_cast<double>(sum));
    }
    return out;
}

quint64 DashboardMath::totalRate(RateField field, const QList<NetworkStat>& stats)
{
    quint64 sum = 0;
    for (const NetworkStat& stat : stats)
        sum = saturatingAdd(sum, (stat.*field)());
    return sum;
}

double DashboardMath::computedMax(const QList<double>& samples, std::optional<double> fixedMax)
{
    if (fixedMax)
        return *fixedMax;
    if (samples.isEmpty())
        return 1.0;
    // An all-zero series gives 0 here, not 1, so a caller must check before dividing by the
    // result.
    return *std::max_element(samples.cbegin(), samples.cend());
}

QString DashboardMath::usageText(double percent)
{
    return QStringLiteral("Usage: %1%").arg(percent, 0, 'f', 2);
}

QString DashboardMath::capacityText(quint64 used, quint64 free, quint64 total)
{
    return QStringLiteral("Used: ") + Vantora::humanReadableBytes(used) +
           QStringLiteral("  Free: ") + Vantora::humanReadableBytes(free) +
           QStringLiteral("  Total: ") + Vantora::humanReadableBytes(total);
}

QString DashboardMath::processorLabel(qsizetype index, double percent)
{
    return QStringLiteral("%1 - %2%").arg(index).arg(percent, 0, 'f', 2);
}

QString DashboardMath::rateText(const QString& prefix, quint64 bytesPerSecond)
{
    return prefix + Vantora::humanReadableBytes(bytesPerSecond) + QStringLiteral("/s");
}

quint64 DashboardMath::saturatingAdd(quint64 a, quint64 b)
{
    constexpr quint64 top = std::numeric_limits<quint64>::max();
    // Comparing b with the room left above a tests for overflow without causing it.
    return b > top - a ? top : a + b;
}
