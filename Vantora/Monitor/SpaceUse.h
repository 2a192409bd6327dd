// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// One reading of memory or disk space as the monitor publishes it: total,
// used and free bytes, and the share in use in percent.
struct SpaceUse
{
    quint64 total = 0;
    quint64 used = 0;
    quint64 free = 0;
    double percent = 0.0;
};
