// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcStatParser.h"

#include <QtEndian>

#include <cstring>

namespace {

// user nice system idle iowait irq softirq steal: every kernel since 2.6.11
// writes at least these; guest and guest_nice may follow.
constexpr int requiredFields = 8;

bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// A per-processor line starts with "cpu" and a digit; the aggregate line
// ("cpu ") and everything else does not.
bool isProcessorLine(const char* line, const char* end)
{
    return end - line > 3 && line[0] == 'c' && line[1] == 'p' && line[2] == 'u' && isDigit(line[3]);
}

const char* endOfLine(const char* p, const char* end)
{
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

// Whether the decimal digits [first, last) stay within 64 bits. Up to 19
// digits always do; 20 do up to 18446744073709551615.
bool fitsIn64Bits(const char* first, const char* last)
{
    static constexpr char max[] = "18446744073709551615";
    constexpr std::ptrdiff_t maxDigits = sizeof max - 1;
    const std::ptrdiff_t n = last - first;
    return n < maxDigits || (n == maxDigits && std::memcmp(first, max, maxDigits) <= 0);
}

// Eight characters at once, read as a little-endian word: whether all are
// decimal digits, and their value. A counter of a machine up a day or more
// has seven digits or more, and a large machine has a thousand lines of
// them a second.
bool eightDigits(quint64 chunk)
{
    // Each byte 0x30-0x39: its high half is 3, and stays 3 with 6 added
    // (no byte carries into the next once the first test holds).
    constexpr quint64 high = 0xF0F0F0F0F0F0F0F0, threes = 0x3030303030303030;
    return (chunk & high) == threes && ((chunk + 0x0606060606060606) & high) == threes;
}

quint64 eightDigitValue(quint64 chunk)
{
    // Pairs, then quads, then the whole: the first character is the low byte
    // and the most significant digit.
    chunk -= 0x3030303030303030;
    chunk = chunk * 10 + (chunk >> 8);
    constexpr quint64 lowOfEach = 0x000000FF000000FF;
    chunk = ((chunk & lowOfEach) * (100 + (1000000ull << 32)) +
             ((chunk >> 16) & lowOfEach) * (1 + (10000ull << 32))) >>
            32;
    return chunk;
}

qint32 low32(quint64 value)
{
    return static_cast<qint32>(static_cast<quint32>(value));
}

struct ProcessorLine
{
    std::size_t number = 0;
    ProcessorTicks ticks;
    // Just past the line's newline.
    const char* next = nullptr;
};

// Reads one "cpuN f1 f2 ..." line. The text ends with a newline, which
// ends every scan below without a bounds check; `end` is the text's end,
// for the reads of eight characters at once.
std::optional<ProcessorLine> parseProcessorLine(const char* p, const char* end)
{
    p += 3; // "cpu"
    std::size_t number = 0;
    while (isDigit(*p)) {
        number = number * 10 + static_cast<std::size_t>(*p - '0');
        if (number >= ProcStatParser::maxProcessors)
            return std::nullopt;
        ++p;
    }
    if (*p != ' ')
        return std::nullopt;

    quint64 fields[requiredFields] = {};
    int count = 0;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == '\n')
            break;
        const char* const digits = p;
        quint64 value = 0;
        // Wrapping past 64 bits is harmless: fitsIn64Bits below turns the
        // counter away.
        while (end - p >= 8) {
            const quint64 chunk = qFromLittleEndian<quint64>(p);
            if (!eightDigits(chunk))
                break;
            value = value * 100000000 + eightDigitValue(chunk);
            p += 8;
        }
        while (isDigit(*p)) {
            value = value * 10 + static_cast<quint64>(*p - '0');
            ++p;
        }
        if (p == digits || (*p != ' ' && *p != '\n') || !fitsIn64Bits(digits, p))
            return std::nullopt; // not a counter
        if (count < requiredFields)
            fields[count] = value;
        ++count;
    }
    if (count < requiredFields)
        return std::nullopt;

    // Sums wrap in 64 bits and keep their low 32 bits, the same as summing
    // 32-bit counters: the load arithmetic takes wrapping differences.
    ProcessorTicks ticks;
    ticks.user = low32(fields[0]);
    ticks.nice = low32(fields[1]);
    ticks.system = low32(fields[2] + fields[5] + fields[6] + fields[7]);
    ticks.idle = low32(fields[3] + fields[4]);
    return ProcessorLine{number, ticks, p + 1};
}

} // namespace

std::optional<std::vector<ProcessorTicks>> ProcStatParser::parse(QByteArrayView text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (text.isEmpty() || end[-1] != '\n')
        return std::nullopt; // empty, or cut short

    // One pass: a processor line is read as it is found, and only the
    // other lines are skipped to their newline.
    static constexpr ProcessorTicks offline{.online = false};
    std::vector<ProcessorTicks> result;
    for (const char* line = begin; line < end;) {
        if (!isProcessorLine(line, end)) {
            line = endOfLine(line, end) + 1;
            continue;
        }
        const auto parsed = parseProcessorLine(line, end);
        if (!parsed)
            return std::nullopt;
        // Places not (yet) listed read as offline processors.
        if (parsed->number >= result.size())
            result.resize(parsed->number + 1, offline);
        else if (result[parsed->number].online)
            return std::nullopt; // listed twice
        result[parsed->number] = parsed->ticks;
        line = parsed->next;
    }
    if (result.empty())
        return std::nullopt;
    return result;
}
