// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PressureParser.h"

#include <cstring>

namespace {

// Finds the "some" line of a pressure file and reads its total without copying any text.
// someTotal() picks the line and totalOf() splits the remainder into words, refusing a number that
// is empty, malformed or too large rather than returning part of it.
bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// "total=123" among the blank-separated words of one line.
std::optional<quint64> totalOf(const char* p, const char* eol)
{
    constexpr QByteArrayView key = "total=";
    while (p < eol) {
        while (p < eol && isBlank(*p))
            ++p;
        const char* const word = p;
        while (p < eol && !isBlank(*p))
            ++p;
        const QByteArrayView w(word, p - word);
        if (!w.startsWith(key))
            continue;
        const QByteArrayView digits = w.sliced(key.size());
        if (digits.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (const char c : digits) {
            // The checks run at each digit: 18446744073709551616, one past the largest quint64,
            // fails when its last 6 is added.
            if (!isDigit(c) || __builtin_mul_overflow(value, quint64(10), &value) ||
                __builtin_add_overflow(value, static_cast<quint64>(c - '0'), &value))
                return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<quint64> PressureParser::someTotal(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    if (text.isEmpty() || end[-1] != '\n')
        return std::nullopt;
    constexpr QByteArrayView some = "some";
    while (p < end) {
        // memchr() cannot return null here, as the text ends with a newline.
        const auto* eol =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const QByteArrayView line(p, eol - p);
        // The blank must follow at once, so a longer word that merely begins with "some" is not
        // taken for the line.
        if (line.startsWith(some) && line.size() > some.size() && isBlank(line[some.size()]))
            return totalOf(p + some.size(), eol);
        p = eol + 1;
    }
    return std::nullopt;
}
