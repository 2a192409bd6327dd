// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CgroupFileParser.h"

#include "DecimalText.h"

#include <cstring>

namespace {

// Turns the text of a group's cpu.stat, memory.current and io.stat into numbers. The two
// line-based files go through forEachLine, which refuses text without a final newline, and the
// lines of io.stat go on to forEachWord. Both helpers stop at the first callback that returns
// false and pass that false up, so one bad value makes the caller give nothing rather than a
// partial figure. No state is kept between calls.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::optional<quint64> number(QByteArrayView digits)
{
    return DecimalText::unsignedOf(digits);
}

// Calls onLine with each line of text without its newline; false when the
// text does not end in one.
template <typename F> bool forEachLine(QByteArrayView text, F&& onLine)
{
    // The final newline checked here is also what guarantees that the memchr below finds one for
    // each line.
    if (text.isEmpty() || text.back() != '\n')
        return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto* eol =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!onLine(QByteArrayView(p, eol - p)))
            return false;
        p = eol + 1;
    }
    return true;
}

// The blank-separated words of a line.
template <typename F> bool forEachWord(QByteArrayView line, F&& onWord)
{
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start && !onWord(line.sliced(start, i - start)))
            return false;
    }
    return true;
}

} // namespace

std::optional<quint64> CgroupFileParser::cpuUsageMicroseconds(QByteArrayView text)
{
    std::optional<quint64> usage;
    bool malformed = false;
    const bool whole = forEachLine(text, [&](QByteArrayView line) {
        constexpr QByteArrayView key = "usage_usec";
        // The blank after the key keeps a longer key that merely begins with it from matching. The
        // size test has to come before the index.
        if (!line.startsWith(key) || line.size() == key.size() || !isBlank(line[key.size()]))
            return true;
        usage = number(line.sliced(key.size()).trimmed());
        malformed = !usage;
        return !malformed;
    });
    if (!whole || malformed)
        return std::nullopt;
    // Still empty when no line had the key.
    return usage;
}

std::optional<quint64> CgroupFileParser::memoryCurrent(QByteArrayView text)
{
    if (text.isEmpty() || text.back() != '\n')
        return std::nullopt;
    return number(text.chopped(1));
}

std::optional<CgroupFileParser::IoBytes> CgroupFileParser::ioBytes(QByteArrayView text)
{
    // Taken before forEachLine, which would refuse empty text.
    if (text.isEmpty())
        return IoBytes{};
    IoBytes sum;
    const bool ok = forEachLine(text, [&](QByteArrayView line) {
        bool device = false;
        bool hasRead = false;
        bool hasWritten = false;
        const bool words = forEachWord(line, [&](QByteArrayView word) {
            if (!device) {
                const qsizetype colon = word.indexOf(':');
                device = colon > 0 && number(word.first(colon)) && number(word.sliced(colon + 1));
                return device;
            }
            const bool isRead = word.startsWith("rbytes=");
            const bool isWritten = word.startsWith("wbytes=");
            if (!isRead && !isWritten)
                return true;
            // Both prefixes are 7 characters long. A key given twice on a line is refused, so a
            // line adds each figure once.
            const auto value = number(word.sliced(7));
            if (!value || (isRead ? hasRead : hasWritten))
                return false;
            quint64& into = isRead ? sum.read : sum.written;
            (isRead ? hasRead : hasWritten) = true;
            // Devices with rbytes=100 and rbytes=50 add up to 150; a sum past 64 bits returns
            // false and voids the whole text.
            return !__builtin_add_overflow(into, *value, &into);
        });
        return words && device && hasRead && hasWritten;
    });
    if (!ok)
        return std::nullopt;
    return sum;
}
