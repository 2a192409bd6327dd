// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "Reading.h"

#include <chrono>
#include <optional>

// Interface counters with the monotonic time at which they were taken, for a
// reader whose counters are older than the call that returns them (another
// machine's, from its last reply). No time: they were taken during the call.
// Failed counters carry their reason.
struct TimedInterfaceCounters
{
    Reading<InterfaceCounters> counters;
    std::optional<std::chrono::steady_clock::time_point> takenAt;
};
