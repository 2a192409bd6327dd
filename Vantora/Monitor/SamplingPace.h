// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"

#include <QtGlobal>

#include <chrono>

// How often the monitor samples and how much of it every section keeps.
namespace SamplingPace {

// Records in each full history.
constexpr qsizetype maxHistory = 30;
// Between two passes.
constexpr std::chrono::milliseconds interval{1000};

} // namespace SamplingPace

// When a publish's records are stamped: on the monotonic clock for the
// coarse history, and on the wall clock for the histories' samples.
struct PassTime
{
    Clock::SteadyTimePoint at;
    Clock::TimePoint wall;
};
