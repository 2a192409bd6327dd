// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the reader of a Prometheus server's alerts.
// Beyond the sanitizers' own checks: it reads the same twice, within its
// limits, every alert named and its texts no longer than the limit; one
// machine's alerts are its own, firing ones first.

#include "PrometheusAlerts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = PrometheusAlerts::read(json);
    const auto again = PrometheusAlerts::read(json);
    if (read.has_value() != again.has_value() || (!read && read.reason() != again.reason()))
        std::abort();
    if (!read)
        return read.reason().isEmpty() ? (std::abort(), 0) : 0;
    if (read->alerts != again->alerts || read->alerts.size() > PrometheusAlerts::maximumAlerts)
        std::abort();
    for (const RemoteAlert& a : read->alerts) {
        if (a.name.isEmpty())
            std::abort();
        for (const QString* text : {&a.name, &a.instance, &a.severity, &a.summary})
            if (text->size() > PrometheusAlerts::maximumTextLength)
                std::abort();
    }
    if (!read->alerts.isEmpty()) {
        const QString instance = read->alerts.constFirst().instance;
        bool pending = false;
        for (const RemoteAlert& a : PrometheusAlerts::of(read->alerts, instance)) {
            if (a.instance != instance || (pending && a.firing))
                std::abort();
            pending = pending || !a.firing;
        }
    }
    return 0;
}
