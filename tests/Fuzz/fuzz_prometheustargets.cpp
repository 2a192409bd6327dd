// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the reader of a Prometheus server's targets, as
// the answer and as the instance asked about. Beyond the sanitizers' own
// checks: an error read is never empty, and reads the same twice.

#include "PrometheusTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString instance = QString::fromUtf8(json.first(std::min<qsizetype>(json.size(), 16)));
    for (const QString& asked : {QStringLiteral("127.0.0.1:9100"), instance}) {
        const auto first = PrometheusTargets::scrapeError(json, asked);
        if (first && first->isEmpty())
            std::abort();
        if (PrometheusTargets::scrapeError(json, asked) != first)
            std::abort();
    }
    if (PrometheusTargets::shortened(QString::fromUtf8(json)).isEmpty())
        std::abort();
    return 0;
}
