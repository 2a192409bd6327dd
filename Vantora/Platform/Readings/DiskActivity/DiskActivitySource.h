// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskCounters.h"
#include "Reading.h"
#include "ReadingSource.h"

// Cumulative bytes read and written per whole disk (those with a device
// behind them).
class DiskActivitySource : public ReadingSource
{
public:
    virtual Reading<DiskCounters> diskCounters() = 0;
};
