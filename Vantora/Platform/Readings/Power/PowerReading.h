// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PowerSupply.h"

#include <vector>

// The power supplies, in the order of their names.
struct PowerReading
{
    std::vector<PowerSupply> supplies;

    // The machine's first battery, or none.
    const PowerSupply* battery() const
    {
        for (const PowerSupply& s : supplies) {
            if (s.isSystemBattery())
                return &s;
        }
        return nullptr;
    }
    // A mains supply and no battery of the machine: "On mains power".
    bool mainsOnly() const
    {
        if (battery())
            return false;
        for (const PowerSupply& s : supplies) {
            if (s.type == QLatin1String("Mains"))
                return true;
        }
        return false;
    }
};
