#pragma once

#include <QString>

// The texts of the dashboard's figures. Numbers are written in the C
// locale's form; byte amounts follow the user's locale (humanReadableBytes).
class FigureText
{
public:
    // "Usage: 12.50%"
    static QString usageText(double percent);
    // "Used: <used>  Free: <free>  Total: <total>", each as humanReadableBytes.
    static QString capacityText(quint64 used, quint64 free, quint64 total);
    // "3 - 47.50%"
    static QString processorLabel(qsizetype index, double percent);
    // "<prefix><rate>/s", e.g. "Download: 300 bytes/s".
    static QString rateText(const QString& prefix, quint64 bytesPerSecond);
    // The rate that an auto-scaled graph's top edge stands for, "51.45 MiB/s";
    // empty when nothing above zero is drawn. Rates past the 64-bit range
    // read as its top.
    static QString scaleText(double bytesPerSecond);
};
