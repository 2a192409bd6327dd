// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <any>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

// The figures of a reading beyond the ones every reader takes, one record
// of each type (a resource's record, from its folder), each put in by the
// resource's own code and read back by its type; one never put in is
// absent. A handful at most, so a look-up is a walk over a short list.
class ReadingParts
{
public:
    template <typename T> const std::optional<T>& part() const
    {
        for (const auto& [type, value] : m_parts) {
            if (type == typeid(T))
                return *std::any_cast<std::optional<T>>(&value);
        }
        static const std::optional<T> none;
        return none;
    }

    template <typename T> void setPart(std::optional<T> value)
    {
        for (auto& [type, held] : m_parts) {
            if (type == typeid(T)) {
                held = std::move(value);
                return;
            }
        }
        m_parts.emplace_back(typeid(T), std::move(value));
    }

private:
    std::vector<std::pair<std::type_index, std::any>> m_parts;
};
