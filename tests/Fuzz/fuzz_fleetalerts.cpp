// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the readers of a fleet's answers: the alerts, a
// figure's vector, `up`, the network's, the history's matrix and the
// targets. Beyond the sanitizers' own checks: no count is below one, no
// reader holds more than its most instances, and a history has its length.

#include "FleetAlerts.h"
#include "FleetQuery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto firing = FleetAlerts::firingByInstance(json)) {
        if (firing->size() > FleetAlerts::maximumInstances)
            std::abort();
        for (const int count : *firing)
            if (count < 1)
                std::abort();
    }
    if (const auto figures = FleetQuery::parseFigure(json))
        if (figures->size() > FleetQuery::maximumInstances)
            std::abort();
    if (const auto up = FleetQuery::parseUp(json))
        if (up->size() > FleetQuery::maximumInstances)
            std::abort();
    (void)FleetQuery::parseTraffic(json);
    (void)FleetQuery::parseTargets(json);
    if (const auto history = FleetQuery::parseHistory(json, 1e9, 15.0))
        for (const auto& bars : *history)
            if (bars.size() != FleetQuery::historyLength)
                std::abort();
    return 0;
}
