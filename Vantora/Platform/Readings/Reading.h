// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReadingFailure.h"

#include <optional>
#include <utility>

// What a reading of the system gives: a value, or the failure with its
// reason. A reading made without a value (Reading{}, std::nullopt, an empty
// std::optional) is a failure with no reason given.
template <typename T> class Reading
{
public:
    Reading() = default;
    Reading(T value) : m_value(std::move(value)) {}
    Reading(ReadingFailure failure) : m_failure(std::move(failure)) {}
    Reading(std::nullopt_t) {}
    Reading(std::optional<T> value) : m_value(std::move(value)) {}

    bool has_value() const { return m_value.has_value(); }
    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    const T& value() const { return m_value.value(); }
    template <typename U> T value_or(U&& other) const
    {
        return m_value.value_or(std::forward<U>(other));
    }

    // The value as an optional, with no copy.
    const std::optional<T>& optional() const { return m_value; }
    std::optional<T>& optional() { return m_value; }
    // Meaningful only without a value.
    const ReadingFailure& failure() const { return m_failure; }
    const QString& reason() const { return m_failure.reason; }
    bool absent() const { return !m_value && m_failure.absent; }

    friend bool operator==(const Reading& a, std::nullopt_t) { return !a.m_value; }
    friend bool operator==(const Reading& a, const T& b) { return a.m_value == b; }

private:
    std::optional<T> m_value;
    ReadingFailure m_failure;
};
