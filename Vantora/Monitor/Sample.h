// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QUuid>

#include <chrono>
#include <cmath>

// One timestamped reading of a scalar series: a CPU load, memory use or
// disk use, in percent. Every record made gets a fresh random id; copies keep
// it. Samples have no equality: two readings are never "the same".
class Sample
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QDateTime timestamp READ timestampDateTime CONSTANT)
    Q_PROPERTY(double value READ value CONSTANT)

public:
    using TimePoint = std::chrono::system_clock::time_point;

    Sample() = default;
    Sample(TimePoint timestamp, double value);

    QUuid id() const { return m_id; }
    TimePoint timestamp() const { return m_timestamp; }
    QDateTime timestampDateTime() const;
    double value() const { return m_value; }
    // A pass without a reading (another machine silent): NaN, drawn as no
    // bar.
    static Sample gap(TimePoint timestamp);
    bool isGap() const { return std::isnan(m_value); }

private:
    QUuid m_id;
    TimePoint m_timestamp;
    double m_value = 0.0;
};

Q_DECLARE_METATYPE(Sample)
