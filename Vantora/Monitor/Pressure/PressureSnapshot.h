// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"

#include <QList>
#include <QString>

// The share of the last interval, in percent, in which some task waited for
// a processor, for memory or for I/O, as the monitor last published it,
// with each share's history. available is false until the system gave a
// reading, and again while it gives none; reason says why it is not, and
// remote whether that was another machine's reply.
struct PressureSnapshot
{
    double cpu = 0.0;
    double memory = 0.0;
    double io = 0.0;
    QList<Sample> cpuHistory;
    QList<Sample> memoryHistory;
    QList<Sample> ioHistory;
    bool available = false;
    bool remote = false;
    QString reason = QStringLiteral("Pressure stall information is not available");
};
