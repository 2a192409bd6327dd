// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessStatParser.h"

#include "DecimalText.h"

namespace {

// Picks a few fields out of two proc texts, each in one forward pass that keeps no state between
// calls. Both parsers first require a final newline, because a text cut short could end in the
// middle of a number or path and still look valid. Any doubt about the needed fields gives nothing
// rather than a partial result.
constexpr quint64 kernelThreadFlag = 0x00200000; // PF_KTHREAD

std::optional<quint64> number(QByteArrayView digits)
{
    return DecimalText::unsignedOf(digits);
}

} // namespace

std::optional<ProcessStatParser::Stat> ProcessStatParser::stat(QByteArrayView text)
{
    if (text.isEmpty() || text.back() != '\n')
        return std::nullopt;
    const qsizetype open = text.indexOf('(');
    // The name may itself hold parentheses, so the last ")" closes it: "7 (a) b) S" gives "a) b".
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open || text.indexOf('\n') != text.size() - 1)
        return std::nullopt;
    Stat stat;
    stat.name = text.sliced(open + 1, close - open - 1).toByteArray();
    // Fields from the state (field 3) on, counted from 3.
    const QByteArrayView rest = text.sliced(close + 1).chopped(1);
    // The name was field 2, so the first word read below becomes field 3.
    int field = 2;
    quint64 utime = 0;
    qsizetype i = 0;
    while (i < rest.size() && field < 24) {
        if (rest[i] != ' ')
            return std::nullopt;
        ++i;
        const qsizetype start = i;
        while (i < rest.size() && rest[i] != ' ')
            ++i;
        ++field;
        const QByteArrayView word = rest.sliced(start, i - start);
        if (field == 3) {
            if (word.isEmpty())
                return std::nullopt;
            continue;
        }
        // Other fields are passed over without checking that they are numbers.
        if (field != 9 && field != 14 && field != 15 && field != 24)
            continue;
        const auto value = number(word);
        if (!value)
            return std::nullopt;
        // Field 14 comes before 15, so utime is set by the time the two are added; a sum that
        // overflows is refused.
        if (field == 9)
            stat.kernelThread = (*value & kernelThreadFlag) != 0;
        else if (field == 14)
            utime = *value;
        else if (field == 15 && __builtin_add_overflow(utime, *value, &stat.ticks))
            return std::nullopt;
        else if (field == 24)
            stat.residentPages = *value;
    }
    if (field < 24)
        return std::nullopt;
    return stat;
}

std::optional<QByteArray> ProcessStatParser::unifiedPath(QByteArrayView text)
{
    if (text.isEmpty() || text.back() != '\n')
        return std::nullopt;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype eol = text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, eol - start);
        // Dropping three characters keeps the slash: "0::/system.slice/cups.service" gives
        // "/system.slice/cups.service".
        if (line.startsWith("0::/"))
            return line.sliced(3).toByteArray();
        start = eol + 1;
    }
    return std::nullopt;
}
