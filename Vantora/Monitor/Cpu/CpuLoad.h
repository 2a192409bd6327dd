// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

// The CPU loads of one reading, in percent: the plain mean over the
// processors that have a load, and each processor's own load, processor n
// at index n. A processor has no load (NaN) when it was offline at either
// end of the interval; `online` says which are online now.
struct CpuLoad
{
    double overall = 0.0;
    QList<double> perCore;
    QList<bool> online;
};
