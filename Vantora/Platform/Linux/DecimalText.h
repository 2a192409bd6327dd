// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Decimal numbers as the kernel writes them in its text files.
namespace DecimalText {

// A run of digits alone that fits in 64 bits; nothing for anything else
// (an empty word, a sign, a space, a number too large).
inline std::optional<quint64> unsignedOf(QByteArrayView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : digits) {
        if (static_cast<unsigned char>(c - '0') >= 10 ||
            __builtin_mul_overflow(value, quint64(10), &value) ||
            __builtin_add_overflow(value, static_cast<quint64>(c - '0'), &value))
            return std::nullopt;
    }
    return value;
}

} // namespace DecimalText
