/*
 * Turns successive readings of per-processor tick counters into load percentages, per core and as
 * their plain mean. Each call compares with the reading kept from the call before, so the first
 * one has nothing to compare and reports zeros.
 */
#include "CPUUsageHelper.h"

namespace {

// Difference of two wrapping 32-bit counters. A counter that stepped back
// (Linux's iowait does) counts as no ticks, so loads stay within 0-100.
double tickDelta(qint32 current, qint32 previous)
{
    // Subtracting as unsigned makes the wrap well defined: from 2147483647 to -2147483648 is 1
    // tick.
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
    // With 30 user, 10 system and 60 idle ticks this gives 40; no ticks at all gives 0 instead of
    // dividing by zero.
    return total > 0.0 ? (busy / total) * 100.0 : 0.0;
}

} // namespace

std::optional<CpuLoad>
CPUUsageHelper::updateUsage(const std::optional<std::vector<ProcessorTicks>>& current)
{
    if (!current)
        return std::nullopt;

    const auto count = current->size();
    CpuLoad load;
    load.perCore.fill(0.0, static_cast<qsizetype>(count));

    // A changed processor count leaves the loads at zero for this call, as cores are matched by
    // position.
    if (m_previousInfo && m_previousInfo->size() == count && count > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            const double core = processorLoad((*current)[i], (*m_previousInfo)[i]);
            load.perCore[static_cast<qsizetype>(i)] = core;
            load.overall += core;
        }
        load.overall /= static_cast<double>(count);
    }

    // A failed reading returns earlier and keeps the old one, so the next load spans the longer
    // time.
    m_previousInfo = current;
    return load;
}
