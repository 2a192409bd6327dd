// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <utility>

// A reading whose figures move slowly (the processors' clock, the power
// supplies), read from the files at one call in `every` and given again as
// last read at the calls between, so that each pass still has its figures.
// A call after a failure reads again. Calls run one at a time.
template <typename T> class SparseReading
{
public:
    explicit SparseReading(int every) : m_every(every) {}

    template <typename Read> Reading<T> take(Read&& read)
    {
        if (m_callsSinceRead <= 0 || m_callsSinceRead >= m_every || !m_last) {
            m_last = std::forward<Read>(read)();
            m_callsSinceRead = 0;
        }
        ++m_callsSinceRead;
        return m_last;
    }

private:
    const int m_every;
    int m_callsSinceRead = 0;
    Reading<T> m_last;
};
