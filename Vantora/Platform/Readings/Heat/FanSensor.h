// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <QString>
#include <QtGlobal>

// One fan's speed, a hwmon chip's fan*_input, named and keyed as a
// TemperatureSensor is ("it8688 fan1" when the driver gives no label).
struct FanSensor
{
    // Faster cannot be true (a disconnected input reads as a large figure).
    static constexpr qint64 highestRpm = 50'000;

    QString chip;
    QString label; // fan*_label, else the file's stem ("fan1")
    QString devicePath;
    QString key;
    // Revolutions a minute, or why not (unreadable, or cannot be true).
    Reading<qint64> rpm;

    QString name() const { return chip + QLatin1Char(' ') + label; }
    static Reading<qint64> checked(qint64 rpm)
    {
        if (rpm < 0 || rpm > highestRpm)
            return ReadingFailure::failed(QStringLiteral("cannot be true: %1 RPM").arg(rpm));
        return rpm;
    }
};
