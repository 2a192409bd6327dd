// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of the dashboard's figures, and the words that tooltips and
// screen readers give for a graph and its bars. Numbers are written in the
// C locale's form; byte amounts and rates follow the user's locale. Rates
// come as bytes per second and read either so, in multiples of 1024
// ("1.20 MiB/s", as humanReadableBytes), or as bits per second in
// multiples of 1000, as links are sold ("10.07 Mbit/s"): the `bits`
// arguments pick which. In QML it is the singleton FigureText.
class FigureText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FigureText(QObject* parent = nullptr);

    // A figure line while its reading fails: "Not available".
    static QString notAvailable();
    // "Usage: 12.50%"
    static QString usageText(double percent);
    // "Used: <used>  Free: <free>  Total: <total>", each as humanReadableBytes.
    static QString capacityText(quint64 used, quint64 free, quint64 total);
    // "3 - 47.50%"
    Q_INVOKABLE static QString processorLabel(qsizetype index, double percent);
    // "13 - offline"
    Q_INVOKABLE static QString offlineLabel(qsizetype index);
    // A rate alone: "300 bytes/s", "1.20 MiB/s"; in bits, "800 bit/s",
    // "10.07 Mbit/s".
    static QString rate(quint64 bytesPerSecond, bool bits = false);
    // "<prefix><rate>", e.g. "Download: 300 bytes/s".
    static QString rateText(const QString& prefix, quint64 bytesPerSecond, bool bits = false);

    // One reading of a graph: "47.50%" for a percentage (no direction),
    // "no reading" for a gap in one (NaN), "1.20 MiB/s download" for a byte
    // rate in the given direction, "61.3 °C" for a measure, whose direction
    // is "unit:" and its unit ("unit:°C"; see isMeasure()).
    Q_INVOKABLE static QString readingText(double value, const QString& direction,
                                           bool bits = false);
    // How many seconds before `now` a reading taken at `takenAt` was, both
    // in milliseconds since the epoch (a graph's `times` and `now`), to the
    // nearest second; never below 0, so a reading stamped ahead (the clock
    // set back since) reads as new.
    Q_INVOKABLE static int readingAge(double takenAt, double now);
    // The span of the last 30 readings, taken `step` seconds apart: "Last
    // 30 seconds" a second apart (or less, or not known: 0), else the time
    // they cover and how far apart, "Last 2.5 minutes (a bar every 5 s)".
    static QString lastReadingsName(double step);
    // How long ago a reading was taken, `age` seconds: "now", "1 s ago",
    // "12 s ago".
    Q_INVOKABLE static QString ageText(int age);
    // A bar's tooltip: "47.50% · 12 s ago".
    Q_INVOKABLE static QString barText(double value, const QString& direction, int age,
                                       bool bits = false);
    // What a screen reader says of a graph: "Overall CPU Usage, last 30
    // readings, now 12.50%, peak 47.50%"; "Memory, no readings yet". A
    // graph of rates with nothing to draw says why: "Download, no traffic
    // in the last 45 seconds", the span being the values' or, with none,
    // `readSeconds`, how long the monitor has been reading.
    Q_INVOKABLE static QString graphDescription(const QString& name, const QList<double>& values,
                                                const QString& direction, bool bits = false,
                                                int readSeconds = 0);
    // The same for a graph whose name says its newest value already (a
    // processor's, "Processor 3: 47.50%"), which this then leaves out:
    // "Processor 3, last 30 readings, peak 90.00%".
    Q_INVOKABLE static QString historyDescription(const QString& name, const QList<double>& values);
    // The same for one bar picked in the graph: "Overall CPU Usage, 47.50%
    // · 12 s ago, reading 19 of 30". `age` is the reading's age in seconds
    // (readingAge); below 0, one a second back from the newest, "now".
    Q_INVOKABLE static QString barDescription(const QString& name, const QList<double>& values,
                                              const QString& direction, int index,
                                              bool bits = false, int age = -1);

    // On a span longer than the last 30 readings (span 1: 5 minutes of
    // 10 s bars, 2: 30 minutes of 1 min bars, 3: 3 hours of 6 min bars),
    // each bar is the mean of an interval, and a peak below 0 marks an
    // interval without readings.
    // The span's name: "Last 30 seconds", "Last 5 minutes", "Last 30
    // minutes", "Last 3 hours".
    Q_INVOKABLE static QString spanName(int span);
    // How long ago the interval of the bar `age` bars before the newest
    // was: "0–10 s ago", "2–3 min ago", "12–18 min ago".
    Q_INVOKABLE static QString spanAgeText(int span, int age);
    // A bar's tooltip: "mean 23.10% · peak 80.00% · 2–3 min ago",
    // "mean 1.20 MiB/s download · peak 3.00 MiB/s · 0–10 s ago",
    // "no readings · 2–3 min ago".
    Q_INVOKABLE static QString spanBarText(double mean, double peak, const QString& direction,
                                           int span, int age, bool bits = false);
    // What a screen reader says of such a graph: "Memory, last 5 minutes,
    // now mean 14.18%, peak 80.00%"; "Memory, last 5 minutes, no readings
    // yet".
    Q_INVOKABLE static QString spanGraphDescription(const QString& name, const QList<double>& means,
                                                    const QList<double>& peaks,
                                                    const QString& direction, int span,
                                                    bool bits = false);
    // The same for one bar: "Memory, mean 14.18% · peak 20.00% · 2–3 min
    // ago, bar 28 of 30".
    Q_INVOKABLE static QString spanBarDescription(const QString& name, const QList<double>& means,
                                                  const QList<double>& peaks,
                                                  const QString& direction, int span, int index,
                                                  bool bits = false);

    // A processor's column for a screen reader: "Processor 3: 47.50%".
    Q_INVOKABLE static QString processorName(int index, double percent);
    // The same for a processor that is offline: "Processor 13: offline".
    Q_INVOKABLE static QString offlineProcessorName(int index);
    // The rate that an auto-scaled graph's top edge stands for, "51.45 MiB/s";
    // empty when nothing above zero is drawn. Rates past the 64-bit range
    // read as its top.
    static QString scaleText(double bytesPerSecond, bool bits = false);
    // Whether a graph's direction names a unit of measure ("unit:MHz")
    // rather than a rate's direction.
    static bool isMeasure(const QString& direction);
};
