// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// Cumulative scheduler ticks of one processor since boot, kept as 32-bit
// counters that wrap, the way the CPU sampler does its arithmetic. A
// processor that the kernel lists no ticks for (one taken offline) is
// `online` false, its counters 0.
struct ProcessorTicks
{
    qint32 user = 0;
    qint32 system = 0;
    qint32 idle = 0;
    qint32 nice = 0;
    bool online = true;

    friend bool operator==(const ProcessorTicks&, const ProcessorTicks&) = default;
};
