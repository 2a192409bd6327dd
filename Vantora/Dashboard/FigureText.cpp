/*
 * Turns percentages, byte counts and rates into the strings the dashboard shows; a graph's
 * floating-point scale is first brought down to a whole number of bytes and then worded like any
 * other rate.
 */
#include "FigureText.h"

#include "Vantora.h"

#include <limits>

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

QString FigureText::scaleText(double bytesPerSecond)
{
    // The test is negated so that NaN, which fails every comparison, also gives the empty text.
    if (!(bytesPerSecond > 0.0))
        return QString();
    constexpr double beyond = 18446744073709551616.0; // 2^64
    // Converting a double of 2^64 or more to quint64 is undefined, so only smaller values are
    // cast.
    const quint64 rate = bytesPerSecond < beyond ? static_cast<quint64>(bytesPerSecond)
                                                 : std::numeric_limits<quint64>::max();
    return rateText(QString(), rate);
}
