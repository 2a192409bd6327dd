// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FigureText.h"

#include "SeriesMath.h"
#include "Vantora.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A rate in bits per second, in the user's locale: whole bits below a
// kilobit, else two decimals of the largest multiple of 1000 that keeps the
// figure at 1 or more once rounded ("1.00 Mbit/s", never "1000.00 kbit/s").
QString bitRate(quint64 bytesPerSecond)
{
    const QLocale locale;
    // Eight times the largest byte rate still fits a double's range, to
    // well within the two decimals shown.
    const double bits = static_cast<double>(bytesPerSecond) * 8.0;
    // Small rates are multiplied as integers and shown exactly: 124 bytes/s gives 992 bit/s, while
    // 125 gives 1000 bits and goes on to 1.00 kbit/s. The cast cannot overflow below this bound.
    if (bits < 1000.0)
        return locale.toString(static_cast<qint64>(bytesPerSecond) * 8) + QStringLiteral(" bit/s");
    static constexpr std::array<const char*, 6> units{"kbit/s", "Mbit/s", "Gbit/s",
                                                      "Tbit/s", "Pbit/s", "Ebit/s"};
    std::size_t unit = 0;
    // Counting in rounded hundredths of the unit lets the loop judge the figure as it will be
    // shown. 124999500 bytes/s is 999996000 bits, which in Mbit/s rounds to 100000 hundredths, so
    // it moves on and reads 1.00 Gbit/s. The loop stops at the last unit, where the largest rate
    // comes to about 147.57 Ebit/s.
    double hundredths = std::round(bits / 10.0);
    while (unit + 1 < units.size() && hundredths >= 100000.0) {
        ++unit;
        hundredths = std::round(bits / std::pow(1000.0, static_cast<double>(unit)) / 10.0);
    }
    return locale.toString(hundredths / 100.0, 'f', 2) + QLatin1Char(' ') +
           QLatin1String(units[unit]);
}

// A reading of a graph as a whole byte rate: anything that is not a number
// or below zero reads as none, anything past the 64-bit range as its top.
quint64 wholeRate(double value)
{
    // As a double the 64-bit maximum rounds up to 2^64, which no quint64 holds. Converting that
    // would be undefined, hence the test with >= before the cast below.
    constexpr double largest = static_cast<double>(std::numeric_limits<quint64>::max());
    const double bytes = std::isfinite(value) ? std::clamp(std::round(value), 0.0, largest) : 0.0;
    return bytes >= largest ? std::numeric_limits<quint64>::max() : static_cast<quint64>(bytes);
}

} // namespace

FigureText::FigureText(QObject* parent) : QObject(parent) {}

QString FigureText::notAvailable()
{
    return QStringLiteral("Not available");
}

// QString::arg() writes the number with a decimal point whatever the locale, unlike the bit rates,
// which follow it.
QString FigureText::usageText(double percent)
{
    return QStringLiteral("Usage: %1%").arg(percent, 0, 'f', 2);
}

// CapacityText::text() builds the same wording by itself, so a change to the words here has to be
// made there too.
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

QString FigureText::offlineLabel(qsizetype index)
{
    return QStringLiteral("%1 - offline").arg(index);
}

// The rate comes in as bytes per second in either case; bits chooses just how it is written.
QString FigureText::rate(quint64 bytesPerSecond, bool bits)
{
    return bits ? bitRate(bytesPerSecond)
                : Vantora::humanReadableBytes(bytesPerSecond) + QStringLiteral("/s");
}

QString FigureText::rateText(const QString& prefix, quint64 bytesPerSecond, bool bits)
{
    return prefix + rate(bytesPerSecond, bits);
}

// A direction tells what kind of values a series has: empty for a share in percent, "unit:" and a
// unit for a measure, anything else a word put after a rate, such as "download". The prefix is
// five characters long, which readingText() counts on when it cuts the unit out.
bool FigureText::isMeasure(const QString& direction)
{
    return direction.startsWith(QLatin1String("unit:"));
}

QString FigureText::readingText(double value, const QString& direction, bool bits)
{
    // A measure in its unit, to a tenth below 100: "61.3 °C", "3600 MHz".
    if (isMeasure(direction))
        return std::isnan(value) ? QStringLiteral("no reading")
                                 : QString::number(value, 'f', std::abs(value) < 100.0 ? 1 : 0) +
                                       QLatin1Char(' ') + direction.mid(5);
    // A share's gap (NaN) is no reading; a rate's is SeriesMath::rateGap,
    // and a rate that is no number reads 0.
    if (direction.isEmpty())
        return std::isnan(value) ? QStringLiteral("no reading")
                                 : QStringLiteral("%1%").arg(value, 0, 'f', 2);
    // Tested before wholeRate(), which would turn the gap's marker into an ordinary rate.
    if (value == SeriesMath::rateGap)
        return QStringLiteral("no reading");
    return rate(wholeRate(value), bits) + QLatin1Char(' ') + direction;
}

int FigureText::readingAge(double takenAt, double now)
{
    const double seconds = std::round((now - takenAt) / 1000.0);
    // NaN (no time) and a time ahead of now read as new.
    if (!(seconds > 0.0))
        return 0;
    // Converting a double beyond int's range is undefined, so a huge age stops at the largest int.
    return seconds < double(std::numeric_limits<int>::max()) ? static_cast<int>(seconds)
                                                             : std::numeric_limits<int>::max();
}

QString FigureText::ageText(int age)
{
    return age <= 0 ? QStringLiteral("now") : QStringLiteral("%1 s ago").arg(age);
}

QString FigureText::barText(double value, const QString& direction, int age, bool bits)
{
    return readingText(value, direction, bits) + QStringLiteral(" · ") + ageText(age);
}

QString FigureText::graphDescription(const QString& name, const QList<double>& values,
                                     const QString& direction, bool bits, int readSeconds)
{
    // Written as "not above zero" so that NaN and negative markers count as quiet too. An empty
    // list is quiet as well.
    const bool quiet =
        std::all_of(values.cbegin(), values.cend(), [](double v) { return !(v > 0); });
    // A rate series with no values but readSeconds of 5 is thus said to have had no traffic in the
    // last 5 seconds; with 0 it falls through to "no readings yet".
    const auto span = std::max<qsizetype>(values.size(), readSeconds);
    if (!direction.isEmpty() && !isMeasure(direction) && quiet && span > 0)
        return name + (span == 1 ? QStringLiteral(", no traffic in the last second")
                                 : QStringLiteral(", no traffic in the last %1 seconds").arg(span));
    if (values.isEmpty())
        return name + QStringLiteral(", no readings yet");
    // A gap (NaN) is no reading, and no peak.
    const double peak = SeriesMath::computedMax(values, std::nullopt);
    const QString readings = values.size() == 1
                                 ? QStringLiteral("last reading")
                                 : QStringLiteral("last %1 readings").arg(values.size());
    // The marker of a gap depends on the kind of series: NaN for a share, rateGap otherwise.
    const QString now =
        (direction.isEmpty() ? std::isnan(values.constLast())
                             : values.constLast() == SeriesMath::rateGap)
            ? QStringLiteral("no reading now")
            : QStringLiteral("now ") + readingText(values.constLast(), direction, bits);
    return name + QStringLiteral(", ") + readings + QStringLiteral(", ") + now +
           QStringLiteral(", peak ") + readingText(peak, direction, bits);
}

QString FigureText::historyDescription(const QString& name, const QList<double>& values)
{
    // The maximum below is dereferenced, which needs at least one value.
    if (values.isEmpty())
        return name + QStringLiteral(", no readings yet");
    const double peak = *std::max_element(values.cbegin(), values.cend());
    const QString readings = values.size() == 1
                                 ? QStringLiteral("last reading")
                                 : QStringLiteral("last %1 readings").arg(values.size());
    return name + QStringLiteral(", ") + readings + QStringLiteral(", peak ") +
           readingText(peak, QString());
}

// A negative age means it is not known, and the bar's place stands in for it at one reading a
// second: index 27 of 30 values is 2 s old and is called reading 28 of 30. An index outside the
// list describes the whole graph instead.
QString FigureText::barDescription(const QString& name, const QList<double>& values,
                                   const QString& direction, int index, bool bits, int age)
{
    if (index < 0 || index >= values.size())
        return graphDescription(name, values, direction, bits);
    const auto count = static_cast<int>(values.size());
    return name + QStringLiteral(", ") +
           barText(values[index], direction, age >= 0 ? age : count - 1 - index, bits) +
           QStringLiteral(", reading %1 of %2").arg(index + 1).arg(count);
}

// The numbers are those of DisplayChoices::span. Zero and any unknown number read as the default
// span.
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

QString FigureText::lastReadingsName(double step)
{
    // Steps up to 1.5 s, and NaN, keep the plain name.
    if (!(step > 1.5))
        return QStringLiteral("Last 30 seconds");
    // Takes a graph of 30 bars, with the step in whole seconds: 2 gives "60 seconds", 7 gives 210
    // s or 3.5 minutes, and 300 gives 9000 s or 2.5 hours.
    const double seconds = 30.0 * std::round(step);
    const QString covered =
        seconds < 120.0 ? QStringLiteral("%1 seconds").arg(seconds)
        : seconds < 7200.0
            ? QStringLiteral("%1 minutes").arg(QLocale().toString(seconds / 60.0, 'g', 3))
            : QStringLiteral("%1 hours").arg(QLocale().toString(seconds / 3600.0, 'g', 3));
    return QStringLiteral("Last %1 (a bar every %2 s)").arg(covered).arg(std::round(step));
}

// Here age counts bars back from the newest, not seconds, except in the default span. A bar covers
// 10 s, 1 min or 6 min, a thirtieth of its span, so these widths must change together with
// spanName(). Age 2 reads "20–30 s ago" in span 1 and "12–18 min ago" in span 3.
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
                                int age, bool bits)
{
    // A negative or NaN peak marks a bar without readings, whatever its mean holds.
    if (!(peak >= 0.0))
        return QStringLiteral("no readings · ") + spanAgeText(span, age);
    // The direction follows the mean alone: "mean 1.20 MiB/s download ·
    // peak 3.00 MiB/s".
    QString peakText = readingText(peak, direction, bits);
    // Relies on readingText() ending a rate with a space and the direction: for "download" nine
    // characters go. A measure keeps its unit, and a share has no direction to cut.
    if (!direction.isEmpty() && !isMeasure(direction))
        peakText.chop(direction.size() + 1);
    return QStringLiteral("mean ") + readingText(mean, direction, bits) +
           QStringLiteral(" · peak ") + peakText + QStringLiteral(" · ") + spanAgeText(span, age);
}

QString FigureText::spanGraphDescription(const QString& name, const QList<double>& means,
                                         const QList<double>& peaks, const QString& direction,
                                         int span, bool bits)
{
    const QString head = name + QStringLiteral(", ") + spanName(span).toLower();
    // The -1 makes an empty list look like one whose bars had no readings, so a single test below
    // covers both.
    const double peak = peaks.isEmpty() ? -1.0 : *std::max_element(peaks.cbegin(), peaks.cend());
    if (means.isEmpty() || !(peak >= 0.0))
        return head + QStringLiteral(", no readings yet");
    QString peakText = readingText(peak, direction, bits);
    if (!direction.isEmpty() && !isMeasure(direction))
        peakText.chop(direction.size() + 1);
    // The newest bar's peak, not its mean, tells whether it had readings, so the two lists must
    // describe the same bars.
    const QString now =
        peaks.constLast() >= 0.0
            ? QStringLiteral("now mean ") + readingText(means.constLast(), direction, bits)
            : QStringLiteral("no readings now");
    return head + QStringLiteral(", ") + now + QStringLiteral(", peak ") + peakText;
}

QString FigureText::spanBarDescription(const QString& name, const QList<double>& means,
                                       const QList<double>& peaks, const QString& direction,
                                       int span, int index, bool bits)
{
    // The index is checked against both lists, as either may be the shorter. Bars run from oldest
    // to newest, so the last of 30 has age 0 and, in span 2, reads "0–1 min ago".
    if (index < 0 || index >= means.size() || index >= peaks.size())
        return spanGraphDescription(name, means, peaks, direction, span, bits);
    const auto count = static_cast<int>(means.size());
    return name + QStringLiteral(", ") +
           spanBarText(means[index], peaks[index], direction, span, count - 1 - index, bits) +
           QStringLiteral(", bar %1 of %2").arg(index + 1).arg(count);
}

// Goes through readingText() as a share, so a NaN is spoken as "no reading", which
// processorLabel() does not do.
QString FigureText::processorName(int index, double percent)
{
    return QStringLiteral("Processor %1: %2").arg(index).arg(readingText(percent, QString()));
}

QString FigureText::offlineProcessorName(int index)
{
    return QStringLiteral("Processor %1: offline").arg(index);
}

QString FigureText::scaleText(double bytesPerSecond, bool bits)
{
    // A graph with nothing above zero, or a NaN, gets no scale text at all.
    if (!(bytesPerSecond > 0.0))
        return QString();
    constexpr double beyond = 18446744073709551616.0; // 2^64
    // The fraction is dropped rather than rounded, and anything from 2^64 up, infinity included,
    // becomes the largest rate, since the cast would be undefined there.
    const quint64 top = bytesPerSecond < beyond ? static_cast<quint64>(bytesPerSecond)
                                                : std::numeric_limits<quint64>::max();
    return rate(top, bits);
}
