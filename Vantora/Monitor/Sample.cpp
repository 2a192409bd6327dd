// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sample.h"

#include "RandomUuid.h"

#include <limits>

// Builds samples, each with its own fresh id, gaps included since they go through the same
// constructor, and converts their time to a UTC date, dropping anything finer than a millisecond.
Sample::Sample(TimePoint timestamp, double value)
    : m_id(RandomUuid::create()), m_timestamp(timestamp), m_value(value)
{}

Sample Sample::gap(TimePoint timestamp)
{
    return Sample(timestamp, std::numeric_limits<double>::quiet_NaN());
}

QDateTime Sample::timestampDateTime() const
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_timestamp.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
}
