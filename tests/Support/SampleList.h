// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "Sample.h"

#include <QList>

#include <chrono>

// A history of the given values, all at one time: for the views' tests,
// which draw values and care nothing for when they were taken.
inline QList<Sample> samples(const QList<double>& values)
{
    using namespace std::chrono_literals;
    QList<Sample> out;
    for (double v : values)
        out.append(Sample(Clock::TimePoint(1000s), v));
    return out;
}
