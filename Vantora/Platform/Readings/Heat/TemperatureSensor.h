// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One temperature sensor: a hwmon chip's temp*_input, or a thermal zone's
// temp where hwmon has no chip of that zone's name. It is named by its chip
// and label ("k10temp Tctl", "nvme Composite"; "it8688 temp1" only when the
// driver gives no label) and keyed by chip, device path and label, which
// stay the same between boots while hwmon's numbers do not.
struct TemperatureSensor
{
    // Values outside these cannot be true (a disconnected input reads
    // -128 °C on many chips), in m°C.
    static constexpr qint64 lowestMillidegrees = -40'000;
    static constexpr qint64 highestMillidegrees = 200'000;

    QString chip;  // hwmon's "name", or the zone's "type" ("acpitz")
    QString label; // temp*_label, else the file's stem ("temp1"); "zone 0" for a zone
    QString
        devicePath; // the chip's device below /sys ("/devices/pci0000:00/0000:00:18.3"), or empty
    QString key;    // chip, device path and label joined by '|', unique in a reading
    bool thermalZone = false;
    // m°C as the kernel gives it, or why not: the file could not be read,
    // or its value cannot be true ("cannot be true: -128000 m°C").
    Reading<qint64> millidegrees;
    std::optional<qint64> criticalMillidegrees; // temp*_crit, or a zone's critical trip point
    std::optional<qint64> maximumMillidegrees;  // temp*_max

    QString name() const { return chip + QLatin1Char(' ') + label; }
    std::optional<double> celsius() const
    {
        return millidegrees ? std::optional<double>(double(*millidegrees) / 1000.0) : std::nullopt;
    }
    // A kernel figure in m°C, or the failure that says it cannot be true.
    static Reading<qint64> checked(qint64 millidegrees)
    {
        if (millidegrees < lowestMillidegrees || millidegrees > highestMillidegrees)
            return ReadingFailure::failed(
                QStringLiteral("cannot be true: %1 m°C").arg(millidegrees));
        return millidegrees;
    }
};
