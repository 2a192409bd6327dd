// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PressureReading.h"
#include "Reading.h"
#include "ReadingSource.h"

// The cumulative stall times of the processors, memory and I/O; absent
// where the system does not keep them.
class PressureSource : public ReadingSource
{
public:
    virtual Reading<PressureReading> pressure() = 0;
};
