// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NetDevParser.h"

#include "InterfaceCounterTable.h"

#include <cstring>

namespace {

// rx: bytes packets errs drop fifo frame compressed multicast; tx: bytes
// packets errs drop fifo colls carrier compressed.
constexpr int countersPerLine = 16;
constexpr int sentBytesField = 8;

bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* endOfLine(const char* p, const char* end)
{
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

// Reads one decimal counter starting at p, which moves past it. Nothing
// when there are no digits or the value does not fit in 64 bits.
std::optional<quint64> readCounter(const char*& p, const char* eol)
{
    const char* const digits = p;
    quint64 value = 0;
    while (p < eol && isDigit(*p)) {
        const auto digit = static_cast<quint64>(*p - '0');
        if (__builtin_mul_overflow(value, quint64(10), &value) ||
            __builtin_add_overflow(value, digit, &value))
            return std::nullopt;
        ++p;
    }
    if (p == digits)
        return std::nullopt;
    return value;
}

// "  eth0: 1 2 3 ..." into the table; false when the line is malformed.
bool addLine(const char* p, const char* eol, InterfaceCounterTable& table)
{
    while (p < eol && isBlank(*p))
        ++p;
    const auto* colon = static_cast<const char*>(std::memchr(p, ':', std::size_t(eol - p)));
    if (!colon || colon == p)
        return false;
    const QByteArrayView name(p, colon - p);

    quint64 received = 0, sent = 0;
    int count = 0;
    p = colon + 1;
    for (;;) {
        while (p < eol && isBlank(*p))
            ++p;
        if (p == eol)
            break;
        const auto counter = readCounter(p, eol);
        if (!counter || (p < eol && !isBlank(*p)))
            return false;
        if (count == 0)
            received = *counter;
        else if (count == sentBytesField)
            sent = *counter;
        ++count;
    }
    if (count < countersPerLine)
        return false;
    table.add(name, received, sent, false);
    return true;
}

} // namespace

std::optional<InterfaceCounters> NetDevParser::parse(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    if (text.isEmpty() || end[-1] != '\n')
        return std::nullopt;

    // The two header lines: "Inter-|   Receive ...|  Transmit" and
    // " face |bytes    packets ...".
    for (int header = 0; header < 2; ++header) {
        if (p == end)
            return std::nullopt;
        const char* const eol = endOfLine(p, end);
        if (!std::memchr(p, '|', std::size_t(eol - p)))
            return std::nullopt;
        p = eol + 1;
    }

    InterfaceCounterTable table;
    while (p < end) {
        const char* const eol = endOfLine(p, end);
        if (!addLine(p, eol, table))
            return std::nullopt;
        p = eol + 1;
    }
    return table.take();
}
