// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetReading.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

// The queries of a fleet's refresh, each grouped by instance so that their
// number never follows the fleet's size, and the server's answers read
// into rows. A refresh asks:
//  - one instant query a figure: the processors' busy share, memory used
//    as `free` counts it (MemTotal - MemAvailable), the root file
//    system's used share as `df` counts it, download and upload together
//    (bytes a second over every device but loopback, one series a
//    direction), and the share of time a task waited for a processor;
//  - `up` of the jobs that scrape node_exporter, with the targets' labels;
//  - the server's alerts (FleetAlerts);
//  - the active targets, for why a target is down and the scrape interval,
//    when the fleet is opened and when an instance goes down;
//  - once, when the fleet is opened, one range query of the processors'
//    share over the last 30 scrapes, in place of that refresh's instant one.
// The queries are fixed text with the window worked out from the scrape
// interval: nothing the server says goes into them. Rates are taken
// between an instance's last two scrapes (irate), so that a figure is the
// one of the last scrape interval.
class FleetQuery
{
public:
    enum class Figure
    {
        Cpu,
        Memory,
        Disk,
        Network,
        Pressure,
        Up
    };
    static constexpr int figureCount = 6;

    // The most instances a fleet has, and the most bytes an answer may take.
    static constexpr int maximumInstances = 10000;
    static constexpr qint64 maximumReplyBytes = 16 * 1024 * 1024;
    static constexpr int historyLength = 30;
    static constexpr double defaultInterval = 15.0;

    static QString promql(Figure figure, double interval);
    // The instant query's URL, evaluated at that time (seconds since the
    // epoch).
    static QUrl instantUrl(const QUrl& server, Figure figure, double interval, double at);
    // The processors' share at each of the last historyLength scrapes up to
    // that time.
    static QUrl historyUrl(const QUrl& server, double interval, double at);
    static QUrl alertsUrl(const QUrl& server);
    static QUrl targetsUrl(const QUrl& server);

    // An instant query's answer of one series an instance: its figure by
    // instance; nothing unless it is a vector with status "success". A
    // figure that is no finite number, a series without an instance and
    // those past maximumInstances are left out.
    static std::optional<QHash<QString, double>> parseFigure(QByteArrayView json);
    // The network's answer: download (direction "rx") and upload ("tx").
    struct Traffic
    {
        std::optional<double> download;
        std::optional<double> upload;
    };
    static std::optional<QHash<QString, Traffic>> parseTraffic(QByteArrayView json);
    // `up`'s answer: an instance up when any of its targets is, its labels
    // but the instance and the name from the first target read.
    struct Standing
    {
        bool up = false;
        QMap<QString, QString> labels;
    };
    static std::optional<QList<std::pair<QString, Standing>>> parseUp(QByteArrayView json);
    // The range query's answer: each instance's figures at the steps
    // ending at `end`, `step` apart, oldest first, historyLength of them,
    // nothing at a step without one.
    static std::optional<QHash<QString, QList<std::optional<double>>>>
    parseHistory(QByteArrayView json, double end, double step);

    // The active targets: why each one down cannot be scraped (shortened as
    // PrometheusTargets does), and the scrape interval most of them have.
    struct Targets
    {
        QHash<QString, QString> errors;
        double interval = 0.0; // 0 when none said
    };
    static std::optional<Targets> parseTargets(QByteArrayView json);
};
