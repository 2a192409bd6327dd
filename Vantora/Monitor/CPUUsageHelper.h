#pragma once

#include "CpuLoad.h"
#include "ProcessorTicks.h"

#include <optional>
#include <vector>

// Turns successive per-processor tick snapshots into loads. Keeps the last
// successful snapshot; a failed reading leaves it alone.
class CPUUsageHelper
{
public:
    // Takes this pass's reading (empty when it failed) and returns the loads
    // since the previous snapshot: all zeros on the first reading and
    // whenever the processor count changed, nothing when the reading failed.
    std::optional<CpuLoad> updateUsage(const std::optional<std::vector<ProcessorTicks>>& current);

private:
    std::optional<std::vector<ProcessorTicks>> m_previousInfo;
};
