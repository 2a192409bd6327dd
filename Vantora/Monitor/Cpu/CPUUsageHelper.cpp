// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CPUUsageHelper.h"

#include <QtNumeric>

#include <algorithm>

namespace {

// Difference of two wrapping 32-bit counters. A counter that stepped back
// (Linux's iowait does) counts as no ticks, so loads stay within 0-100.
double tickDelta(qint32 current, qint32 previous)
{
    const auto delta =
        static_cast<qint32>(static_cast<quint32>(current) - static_cast<quint32>(previous));
    return delta > 0 ? static_cast<double>(delta) : 0.0;
}

double processorLoad(const ProcessorTicks& now, const ProcessorTicks& before)
{
    const double user = tickDelta(now.user, before.user);
    const double system = tickDelta(now.system, before.system);
    const double nice = tickDelta(now.nice, before.nice);
    const double idle = tickDelta(now.idle, before.idle);
    const double total = ((user + system) + nice) + idle;
    const double busy = (user + system) + nice;
    return total > 0.0 ? (busy / total) * 100.0 : 0.0;
}

} // namespace

std::optional<CpuLoad>
CPUUsageHelper::updateUsage(const std::optional<std::vector<ProcessorTicks>>& current)
{
    if (!current)
        return std::nullopt;

    static constexpr ProcessorTicks offline{.online = false};
    const std::vector<ProcessorTicks>* const previous = m_previousInfo ? &*m_previousInfo : nullptr;
    const std::size_t count = std::max(current->size(), previous ? previous->size() : 0);
    const auto at = [](const std::vector<ProcessorTicks>& ticks, std::size_t i) {
        return i < ticks.size() ? ticks[i] : offline;
    };

    // Written over in place: the lists keep their room from pass to pass
    // once the last pass's copies have been let go.
    CpuLoad& load = m_load;
    load.overall = 0.0;
    load.perCore.resize(static_cast<qsizetype>(count));
    load.online.resize(static_cast<qsizetype>(count));
    double* const perCore = load.perCore.data();
    bool* const online = load.online.data();
    std::size_t counted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ProcessorTicks now = at(*current, i);
        online[i] = now.online;
        if (!now.online) {
            perCore[i] = qQNaN();
            continue;
        }
        if (!previous) {
            perCore[i] = 0.0; // the first reading has no interval
            continue;
        }
        const ProcessorTicks before = at(*previous, i);
        if (!before.online) {
            perCore[i] = qQNaN(); // back since the last reading
            continue;
        }
        const double core = processorLoad(now, before);
        perCore[i] = core;
        load.overall += core;
        ++counted;
    }
    if (counted > 0)
        load.overall /= static_cast<double>(counted);

    // The places stay: a reading that ends early leaves the rest offline.
    if (!m_previousInfo)
        m_previousInfo.emplace();
    m_previousInfo->assign(current->begin(), current->end());
    m_previousInfo->resize(count, offline);
    return load;
}
