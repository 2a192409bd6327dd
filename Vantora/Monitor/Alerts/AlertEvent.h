// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"

#include <QString>

#include <chrono>

// A condition starting or ending: which, the figure that did it, and how
// long the figure had been past the threshold (for a start, the hold it
// waited out; for an end, how long the condition held before the figure
// went back).
struct AlertEvent
{
    QString id;
    bool started = false;
    double figure = 0.0;
    std::chrono::seconds held{0};
    Clock::SteadyTimePoint at;
};
