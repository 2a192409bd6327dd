// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PowerReading.h"
#include "Reading.h"
#include "ReadingSource.h"

// The machine's power supplies: batteries, mains; absent where it lists none.
class PowerSource : public ReadingSource
{
public:
    virtual Reading<PowerReading> power() = 0;
};
