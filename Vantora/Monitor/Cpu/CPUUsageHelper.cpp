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

    CpuLoad load;
    load.perCore.reserve(static_cast<qsizetype>(count));
    load.online.reserve(static_cast<qsizetype>(count));
    std::size_t counted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ProcessorTicks now = at(*current, i);
        load.online.append(now.online);
        if (!now.online) {
            load.perCore.append(qQNaN());
            continue;
        }
        if (!previous) {
            load.perCore.append(0.0); // the first reading has no interval
            continue;
        }
        const ProcessorTicks before = at(*previous, i);
        if (!before.online) {
            load.perCore.append(qQNaN()); // back since the last reading
            continue;
        }
        const double core = processorLoad(now, before);
        load.perCore.append(core);
        load.overall += core;
        ++counted;
    }
    if (counted > 0)
        load.overall /= static_cast<double>(counted);

    // The places stay: a reading that ends early leaves the rest offline.
    std::vector<ProcessorTicks> kept = *current;
    kept.resize(count, offline);
    m_previousInfo = std::move(kept);
    return load;
}
