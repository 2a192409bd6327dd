// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GpuReading.h"
#include "Reading.h"
#include "ReadingSource.h"

#include <chrono>

// The machine's graphics cards and their engines' use; absent where it has
// no card.
class GpuSource : public ReadingSource
{
public:
    // now: the monotonic time of the reading, which the engines' busy
    // shares are measured against.
    virtual Reading<GpuReading> gpu(std::chrono::nanoseconds now) = 0;
    // Whether the engines' use by each client is wanted (the GPU is shown).
    // Finding the clients is costly, so a source looks for them only while
    // they are wanted, and at once when they become so.
    virtual void watchClients(bool watched) = 0;
};
