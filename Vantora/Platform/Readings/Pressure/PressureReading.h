// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The kernel's cumulative stall times: for each resource, the microseconds
// during which at least one task waited for it (the "some" line's total).
struct PressureReading
{
    quint64 cpuMicroseconds = 0;
    quint64 memoryMicroseconds = 0;
    quint64 ioMicroseconds = 0;

    friend bool operator==(const PressureReading&, const PressureReading&) = default;
};
