// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CpuLoad.h"
#include "ProcessorTicks.h"

#include <optional>
#include <vector>

// Turns successive per-processor tick snapshots into loads. Keeps the last
// successful snapshot; a failed reading leaves it alone. Processors are
// known by their number: one that goes offline keeps its place (and a
// place once seen stays, offline, should a later reading end before it),
// so the count of places never shrinks.
class CPUUsageHelper
{
public:
    // Takes this pass's reading (empty when it failed) and returns the loads
    // since the previous snapshot: zeros on the first reading, NaN for a
    // processor offline now or at the previous reading, nothing when the
    // reading failed.
    std::optional<CpuLoad> updateUsage(const std::optional<std::vector<ProcessorTicks>>& current);

private:
    std::optional<std::vector<ProcessorTicks>> m_previousInfo;
    // The loads handed out last, whose lists the next pass writes over.
    CpuLoad m_load;
};
