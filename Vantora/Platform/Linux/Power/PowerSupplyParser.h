// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PowerSupply.h"

#include <QByteArrayView>

#include <optional>

// Reads a power supply's uevent (/sys/class/power_supply/NAME/uevent): one
// POWER_SUPPLY_<PROPERTY>=<value> a line, as the power_supply class
// writes it, and works out the draw and the time left from what is given.
class PowerSupplyParser
{
public:
    // Nothing when the text is cut short (no final newline) or names no
    // supply (no POWER_SUPPLY_NAME or POWER_SUPPLY_TYPE). A property whose
    // value is not a number is left out.
    static std::optional<PowerSupply> parse(QByteArrayView uevent);
};
