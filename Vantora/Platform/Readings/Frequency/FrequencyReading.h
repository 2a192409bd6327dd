// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FrequencyPolicy.h"

#include <optional>
#include <vector>

// The processors' clock, a policy at a time, in the order of their numbers.
struct FrequencyReading
{
    std::vector<FrequencyPolicy> policies;

    // The frequency of one processor (its number in /proc/stat) in MHz, or
    // none when no readable policy lists it.
    std::optional<double> megahertzOf(int processor) const
    {
        for (const FrequencyPolicy& p : policies) {
            if (p.kilohertz && p.processors.contains(processor))
                return double(*p.kilohertz) / 1000.0;
        }
        return std::nullopt;
    }
    // Over the processors (a policy counts once for each it lists), and the
    // highest, of the policies that could be read.
    std::optional<double> averageMegahertz() const
    {
        double sum = 0;
        qsizetype count = 0;
        for (const FrequencyPolicy& p : policies) {
            if (p.kilohertz) {
                sum += double(*p.kilohertz) * double(p.processors.size());
                count += p.processors.size();
            }
        }
        return count ? std::optional<double>(sum / double(count) / 1000.0) : std::nullopt;
    }
    std::optional<double> highestMegahertz() const
    {
        std::optional<qint64> top;
        for (const FrequencyPolicy& p : policies) {
            if (p.kilohertz && !p.processors.isEmpty() && (!top || *p.kilohertz > *top))
                top = *p.kilohertz;
        }
        return top ? std::optional<double>(double(*top) / 1000.0) : std::nullopt;
    }
};
