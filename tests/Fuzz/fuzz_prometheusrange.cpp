// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the readers of a Prometheus server's answers
// about a machine's past (the times of its scrapes, and a range query's
// matrix), and joins what the second gives as the backfill does. Beyond the
// sanitizers' own checks: scrape times come sorted and each once, steps
// come one a scrape, later each time, every one with node_exporter's
// figures, and joining them keeps that order.

#include "PrometheusRange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto times = PrometheusRange::parseScrapeTimes(json)) {
        for (qsizetype i = 1; i < times->size(); ++i)
            if (!(times->at(i - 1) < times->at(i)))
                std::abort();
        const double interval = PrometheusRange::intervalOf(*times);
        if (times->size() >= 2 && !(interval > 0.0))
            std::abort();
        if (!times->isEmpty())
            (void)PrometheusRange::plan(times->last(), interval);
    }
    const auto steps = PrometheusRange::parseMatrix(json);
    if (!steps)
        return 0;
    for (qsizetype i = 0; i < steps->size(); ++i) {
        if (!steps->at(i).reading.fromNodeExporter)
            std::abort();
        if (i > 0 && !(steps->at(i - 1).scrapedAt < steps->at(i).scrapedAt))
            std::abort();
    }
    QList<PrometheusRange::Step> joined;
    PrometheusRange::append(joined, *steps, 60.0);
    PrometheusRange::append(joined, *steps, 1.0);
    if (joined.size() != steps->size())
        std::abort();
    return 0;
}
