// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The readings of one series that fell in one interval of a span: the
// interval's number on the monotonic clock (it starts at number × width),
// the weighted sum and weight of the readings (their mean is sum / weight),
// the largest of them and how many there were. A bucket with no readings
// is a gap: nothing was read then.
struct SpanBucket
{
    qint64 index = 0;
    double sum = 0.0;
    double weight = 0.0;
    double peak = 0.0;
    quint32 readings = 0;

    bool empty() const { return readings == 0; }
    // The weighted mean; the peak where the readings carried no weight (a
    // rate over no elapsed time).
    double mean() const { return weight > 0.0 ? sum / weight : peak; }
};
