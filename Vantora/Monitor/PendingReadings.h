// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The readings a section has taken and not yet published, oldest first. A
// pass usually leaves one, published before the next is taken, so the
// storage is kept once grown: a steady pass allocates nothing here.
template <typename T> class PendingReadings
{
public:
    void push(T reading) { m_items.push_back(std::move(reading)); }

    std::optional<T> takeOldest()
    {
        if (m_head == m_items.size())
            return std::nullopt;
        std::optional<T> oldest(std::move(m_items[m_head++]));
        if (m_head == m_items.size()) {
            m_items.clear();
            m_head = 0;
        }
        return oldest;
    }

private:
    std::vector<T> m_items;
    std::size_t m_head = 0;
};
