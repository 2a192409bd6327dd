// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QList>
#include <QString>

#include <optional>

// The processors' clock as the monitor last published it: the average over
// the processors and the highest, in MHz, each processor's (by its number;
// NaN where no policy gives it) and the average's history. present is false
// where the system does not give the clock (the section is not shown).
struct FrequencySnapshot
{
    std::optional<double> averageMegahertz;
    std::optional<double> highestMegahertz;
    QList<double> processorMegahertz;
    QList<Sample> history;
    bool present = false;
    bool available = false;
    QString reason = QStringLiteral("The processors' clock is not available");
};
