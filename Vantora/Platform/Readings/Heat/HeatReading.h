// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FanSensor.h"
#include "TemperatureSensor.h"

#include <vector>

// The machine's temperatures and fans, in the order the chips were found.
struct HeatReading
{
    std::vector<TemperatureSensor> sensors;
    std::vector<FanSensor> fans;

    // The hottest sensor whose value can be true, or none. On a chip that
    // has Tdie or a Tccd sensor, its Tctl is passed over: AMD offsets Tctl
    // for fan control, so it reads hotter than the die. Ties go to the
    // sensor found first.
    const TemperatureSensor* hottest() const;
};
