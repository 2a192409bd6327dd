// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NodeReading.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The recent past of one machine from a Prometheus server's store, so that
// its graphs are full the moment it is picked: range queries of the
// instant query (the same series, and the time of the scrape each step
// saw, as one series without labels), so that loads and rates are worked
// out over the scrapes' own times and a step that saw the same scrape as
// the one before counts once.
//
// The steps are the scrape interval over the last 30 scrapes (the 30 bars),
// then 10 s over 5 minutes, 60 s over 30 minutes and 360 s over 3 hours
// before that (the longer spans' intervals), each only where it is longer
// than the scrape interval. Nothing of the user's goes into a query but the
// instance's name, as a quoted string.
class PrometheusRange
{
public:
    // Times in seconds since the epoch.
    struct Range
    {
        double start = 0.0;
        double end = 0.0;
        double step = 0.0;

        friend bool operator==(const Range&, const Range&) = default;
    };

    struct Step
    {
        // When the server scraped what this step saw.
        double scrapedAt = 0.0;
        // Whether the differences from the step before mean anything: false
        // when the scrapes in between are missing from the store.
        bool continues = true;
        NodeReading reading;
    };

    static constexpr int stepsPerRange = 30;

    // The instant query of node_uname_info's own samples over the last ten
    // minutes: the times of the server's scrapes of the instance.
    static QUrl scrapesUrl(const QUrl& server, const QString& instance);
    // The times of every sample of an instant query's matrix answer, sorted,
    // each once; nothing unless it is one with status "success".
    static std::optional<QList<double>> parseScrapeTimes(QByteArrayView json);
    // The interval between those scrapes (the median gap); 0 with fewer
    // than two.
    static double intervalOf(const QList<double>& times);

    // The ranges to ask for, oldest first, given the newest scrape and the
    // scrape interval. Every step falls half an interval after a scrape, so
    // that the scrape's jitter never makes two steps see one scrape.
    static QList<Range> plan(double newestScrape, double interval);
    static QUrl rangeUrl(const QUrl& server, const QString& instance, const Range& range);

    // Reads /api/v1/query_range's JSON answer: one reading a scrape seen,
    // oldest first; a step without a scrape time, or without node_exporter's
    // figures, gives none. Nothing unless it is a matrix with status
    // "success".
    static std::optional<QList<Step>> parseMatrix(QByteArrayView json);
    // Adds one range's steps, asked every `step` seconds, after those of the
    // ranges before it: a step no later than the last one held is passed
    // over, and one scraped more than 2.5 steps after it follows a gap.
    static void append(QList<Step>& into, const QList<Step>& range, double step);
};
