// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the readers of a Prometheus server's answers (an
// instant query's, and the list of the instances it scrapes), and what the
// first gives to the exposition-text parser. Beyond the sanitizers' own
// checks: the text it writes ends in a newline, a scrape time it reads is a
// number, the same answer always gives the same text, and an instance
// listed is named and listed once.

#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto instances = PrometheusQuery::parseInstances(json)) {
        for (qsizetype i = 0; i < instances->size(); ++i) {
            if (instances->at(i).instance.isEmpty() || instances->at(i).nodename.isEmpty())
                std::abort();
            for (qsizetype j = 0; j < i; ++j)
                if (instances->at(j).instance == instances->at(i).instance)
                    std::abort();
        }
    }
    const auto first = PrometheusQuery::parseVector(json);
    if (!first)
        return 0;
    if (!first->text.isEmpty() && !first->text.endsWith('\n'))
        std::abort();
    if (first->newestSample && !std::isfinite(*first->newestSample))
        std::abort();
    (void)PrometheusTextParser::parse(first->text);
    const auto second = PrometheusQuery::parseVector(json);
    if (!second || second->text != first->text || second->newestSample != first->newestSample)
        std::abort();
    return 0;
}
