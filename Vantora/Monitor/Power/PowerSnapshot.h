// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QList>
#include <QString>

#include <optional>

// The machine's battery as the monitor last published it: its charge, the
// rate it is drawn or charged at and the time left, or only that the machine
// runs on mains power; the charge's history. present is false where the
// machine has no power supply (the section is not shown).
struct PowerSnapshot
{
    bool mainsOnly = false;
    QString batteryName;         // "BAT0"; empty without a battery
    QString status;              // "Charging", "Discharging", "Full", ...
    std::optional<int> percent;  // none: not given, or cannot be true
    std::optional<double> watts; // draw or charge rate
    std::optional<qint64> secondsToEmpty;
    std::optional<qint64> secondsToFull;
    QList<Sample> history; // the charge, in percent
    bool present = false;
    bool available = false;
    QString reason = QStringLiteral("The power supplies are not available");
};
