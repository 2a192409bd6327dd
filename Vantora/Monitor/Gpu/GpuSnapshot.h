// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QList>
#include <QString>

#include <optional>

// The machine's first graphics card as the monitor last published it: its
// busy share in percent (the driver's own figure, else its busiest engine's
// over the DRM clients), its video memory and the busy share's history.
// present is false where the machine has no card (the section is not
// shown).
struct GpuSnapshot
{
    QString card;   // "card0"
    QString driver; // "amdgpu"
    std::optional<double> busyPercent;
    std::optional<qint64> vramUsedBytes;
    std::optional<qint64> vramTotalBytes;
    QList<Sample> history;
    bool present = false;
    bool available = false;
    QString reason = QStringLiteral("The graphics card is not available");
};
