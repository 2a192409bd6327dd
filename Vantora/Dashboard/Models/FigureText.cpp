#include "FigureText.h"

#include "Vantora.h"

#include <algorithm>
#include <cmath>
#include <limits>

FigureText::FigureText(QObject* parent) : QObject(parent) {}

QString FigureText::usageText(double percent)
{
    return QStringLiteral("Usage: %1%").arg(percent, 0, 'f', 2);
}

QString FigureText::capacityText(quint64 used, quint64 free, quint64 total)
{
    return QStringLiteral("Used: ") + Vantora::humanReadableBytes(used) +
           QStringLiteral("  Free: ") + Vantora::humanReadableBytes(free) +
           QStringLiteral("  Total: ") + Vantora::humanReadableBytes(total);
}

QString FigureText::processorLabel(qsizetype index, double percent)
{
    return QStringLiteral("%1 - %2%").arg(index).arg(percent, 0, 'f', 2);
}

QString FigureText::rateText(const QString& prefix, quint64 bytesPerSecond)
{
    return prefix + Vantora::humanReadableBytes(bytesPerSecond) + QStringLiteral("/s");
}

QString FigureText::readingText(double value, const QString& direction)
{
    if (direction.isEmpty())
        return QStringLiteral("%1 %").arg(value, 0, 'f', 2);
    // The rates come as whole bytes per second; anything else (NaN, a
    // negative) reads as none.
    constexpr double largest = static_cast<double>(std::numeric_limits<quint64>::max());
    const double bytes = std::isfinite(value) ? std::clamp(std::round(value), 0.0, largest) : 0.0;
    const auto whole =
        bytes >= largest ? std::numeric_limits<quint64>::max() : static_cast<quint64>(bytes);
    return Vantora::humanReadableBytes(whole) + QStringLiteral("/s ") + direction;
}

QString FigureText::ageText(int age)
{
    return age <= 0 ? QStringLiteral("now") : QStringLiteral("%1 s ago").arg(age);
}

QString FigureText::barText(double value, const QString& direction, int age)
{
    return readingText(value, direction) + QStringLiteral(" · ") + ageText(age);
}

QString FigureText::graphDescription(const QString& name, const QList<double>& values,
                                     const QString& direction)
{
    if (values.isEmpty())
        return name + QStringLiteral(", no readings yet");
    const double peak = *std::max_element(values.cbegin(), values.cend());
    const QString readings = values.size() == 1
                                 ? QStringLiteral("last reading")
                                 : QStringLiteral("last %1 readings").arg(values.size());
    return name + QStringLiteral(", ") + readings + QStringLiteral(", now ") +
           readingText(values.constLast(), direction) + QStringLiteral(", peak ") +
           readingText(peak, direction);
}

QString FigureText::barDescription(const QString& name, const QList<double>& values,
                                   const QString& direction, int index)
{
    if (index < 0 || index >= values.size())
        return graphDescription(name, values, direction);
    const auto count = static_cast<int>(values.size());
    return name + QStringLiteral(", ") + barText(values[index], direction, count - 1 - index) +
           QStringLiteral(", reading %1 of %2").arg(index + 1).arg(count);
}

QString FigureText::spanName(int span)
{
    switch (span) {
    case 1:
        return QStringLiteral("Last 5 minutes");
    case 2:
        return QStringLiteral("Last 30 minutes");
    case 3:
        return QStringLiteral("Last 3 hours");
    default:
        return QStringLiteral("Last 30 seconds");
    }
}

QString FigureText::spanAgeText(int span, int age)
{
    const int a = std::max(age, 0);
    switch (span) {
    case 1:
        return QStringLiteral("%1–%2 s ago").arg(a * 10).arg(a * 10 + 10);
    case 2:
        return QStringLiteral("%1–%2 min ago").arg(a).arg(a + 1);
    case 3:
        return QStringLiteral("%1–%2 min ago").arg(a * 6).arg(a * 6 + 6);
    default:
        return ageText(age);
    }
}

QString FigureText::spanBarText(double mean, double peak, const QString& direction, int span,
                                int age)
{
    if (!(peak >= 0.0))
        return QStringLiteral("no readings · ") + spanAgeText(span, age);
    // The direction follows the mean alone: "mean 1.20 MiB/s download ·
    // peak 3.00 MiB/s".
    QString peakText = readingText(peak, direction);
    if (!direction.isEmpty())
        peakText.chop(direction.size() + 1);
    return QStringLiteral("mean ") + readingText(mean, direction) + QStringLiteral(" · peak ") +
           peakText + QStringLiteral(" · ") + spanAgeText(span, age);
}

QString FigureText::spanGraphDescription(const QString& name, const QList<double>& means,
                                         const QList<double>& peaks, const QString& direction,
                                         int span)
{
    const QString head = name + QStringLiteral(", ") + spanName(span).toLower();
    const double peak = peaks.isEmpty() ? -1.0 : *std::max_element(peaks.cbegin(), peaks.cend());
    if (means.isEmpty() || !(peak >= 0.0))
        return head + QStringLiteral(", no readings yet");
    QString peakText = readingText(peak, direction);
    if (!direction.isEmpty())
        peakText.chop(direction.size() + 1);
    const QString now = peaks.constLast() >= 0.0 ? QStringLiteral("now mean ") +
                                                       readingText(means.constLast(), direction)
                                                 : QStringLiteral("no readings now");
    return head + QStringLiteral(", ") + now + QStringLiteral(", peak ") + peakText;
}

QString FigureText::spanBarDescription(const QString& name, const QList<double>& means,
                                       const QList<double>& peaks, const QString& direction,
                                       int span, int index)
{
    if (index < 0 || index >= means.size() || index >= peaks.size())
        return spanGraphDescription(name, means, peaks, direction, span);
    const auto count = static_cast<int>(means.size());
    return name + QStringLiteral(", ") +
           spanBarText(means[index], peaks[index], direction, span, count - 1 - index) +
           QStringLiteral(", bar %1 of %2").arg(index + 1).arg(count);
}

QString FigureText::processorName(int index, double percent)
{
    return QStringLiteral("Processor %1: %2").arg(index).arg(readingText(percent, QString()));
}

QString FigureText::scaleText(double bytesPerSecond)
{
    if (!(bytesPerSecond > 0.0))
        return QString();
    constexpr double beyond = 18446744073709551616.0; // 2^64
    const quint64 rate = bytesPerSecond < beyond ? static_cast<quint64>(bytesPerSecond)
                                                 : std::numeric_limits<quint64>::max();
    return rateText(QString(), rate);
}
