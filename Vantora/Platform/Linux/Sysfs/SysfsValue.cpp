// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SysfsValue.h"

#include <limits>

namespace {

// Parses attribute text in two steps: bodyOf() demands the final newline and strips it, then each
// parser judges the rest. Numbers go through decimal(), which takes a whole word or refuses it;
// nothing is trimmed or skipped for it.
std::optional<QByteArrayView> bodyOf(QByteArrayView text)
{
    if (text.isEmpty() || text.back() != '\n')
        return std::nullopt;
    return text.chopped(1);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<qint64> SysfsValue::decimal(QByteArrayView word)
{
    const bool negative = word.startsWith('-');
    if (negative)
        word = word.sliced(1);
    // Empty text and a lone minus sign both end here.
    if (word.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : word) {
        const int digit = c - '0';
        // Negative numbers are built downwards, "-12" as 0, -1, -10, -12, so the lowest 64-bit
        // value fits although its positive counterpart would overflow.
        if (digit < 0 || digit > 9 || __builtin_mul_overflow(value, qint64(10), &value) ||
            __builtin_add_overflow(value, negative ? -digit : digit, &value))
            return std::nullopt;
    }
    return value;
}

std::optional<qint64> SysfsValue::integer(QByteArrayView text)
{
    const auto body = bodyOf(text);
    return body ? decimal(*body) : std::nullopt;
}

std::optional<QString> SysfsValue::line(QByteArrayView text)
{
    const auto body = bodyOf(text);
    if (!body || body->contains('\n'))
        return std::nullopt;
    return QString::fromUtf8(*body);
}

std::optional<QList<int>> SysfsValue::integers(QByteArrayView text)
{
    const auto body = bodyOf(text);
    if (!body)
        return std::nullopt;
    QList<int> numbers;
    qsizetype i = 0;
    while (i < body->size()) {
        while (i < body->size() && isBlank((*body)[i]))
            ++i;
        const qsizetype start = i;
        while (i < body->size() && !isBlank((*body)[i]))
            ++i;
        // Only blanks were left, so trailing blanks add no number.
        if (start == i)
            break;
        const auto n = decimal(body->sliced(start, i - start));
        // One bad, negative or too large word refuses the whole list rather than giving part of
        // it.
        if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
            return std::nullopt;
        numbers.append(int(*n));
    }
    return numbers;
}
