// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// One series' value over a whole node_exporter reply. A value that no
// counter or size can take (NaN, infinite, negative) spoils the series, and
// so does a second line of the same series with another value: which of the
// two is right cannot be told, and flipping between them from one reply to
// the next would read as a burst.
class SeriesSlot
{
public:
    void offer(double value)
    {
        if (m_state == State::Spoilt)
            return;
        if (!std::isfinite(value) || value < 0.0)
            m_state = State::Spoilt;
        else if (m_state == State::Empty) {
            m_value = value;
            m_state = State::Set;
        } else if (m_value != value)
            m_state = State::Spoilt;
    }

    std::optional<double> value() const
    {
        return m_state == State::Set ? std::optional<double>(m_value) : std::nullopt;
    }
    bool spoilt() const { return m_state == State::Spoilt; }

    // The value as a count of bytes; nothing past 2^64.
    std::optional<quint64> bytes() const
    {
        if (m_state != State::Set || !(m_value < 18446744073709551616.0))
            return std::nullopt;
        return static_cast<quint64>(m_value);
    }

private:
    enum class State
    {
        Empty,
        Set,
        Spoilt
    };
    State m_state = State::Empty;
    double m_value = 0.0;
};
