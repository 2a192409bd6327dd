// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FrequencyReading.h"
#include "Reading.h"
#include "ReadingSource.h"

// The processors' clock; absent where the system does not say it.
class FrequencySource : public ReadingSource
{
public:
    virtual Reading<FrequencyReading> frequency() = 0;
};
