// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DiskStatsParser.h"

#include "DecimalText.h"

#include <cstring>

namespace {

constexpr int leastCounters = 11;
constexpr int sectorsReadCounter = 2;
constexpr int sectorsWrittenCounter = 6;
constexpr quint64 sectorBytes = 512;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

void skipBlanks(const char*& p, const char* eol)
{
    while (p < eol && isBlank(*p))
        ++p;
}

// The next word, up to a blank or the end of the line.
QByteArrayView readWord(const char*& p, const char* eol)
{
    const char* const start = p;
    while (p < eol && !isBlank(*p))
        ++p;
    return QByteArrayView(start, p - start);
}

// A decimal number that fits in 64 bits, and nothing else.
std::optional<quint64> toNumber(QByteArrayView word)
{
    return DecimalText::unsignedOf(word);
}

// One device line into counters; false when it is malformed.
bool addLine(const char* p, const char* eol, DiskCounters& counters)
{
    for (int i = 0; i < 2; ++i) { // major and minor
        skipBlanks(p, eol);
        if (!toNumber(readWord(p, eol)))
            return false;
    }
    skipBlanks(p, eol);
    const QByteArrayView name = readWord(p, eol);
    if (name.isEmpty())
        return false;

    quint64 sectorsRead = 0, sectorsWritten = 0;
    int count = 0;
    for (;;) {
        skipBlanks(p, eol);
        if (p == eol)
            break;
        const std::optional<quint64> counter = toNumber(readWord(p, eol));
        if (!counter)
            return false;
        if (count == sectorsReadCounter)
            sectorsRead = *counter;
        else if (count == sectorsWrittenCounter)
            sectorsWritten = *counter;
        ++count;
    }
    if (count < leastCounters)
        return false;
    const QString key = QString::fromUtf8(name);
    // Wraps past 2^64 bytes as the kernel's own counters wrap; the monitor
    // reads a counter that went down as no traffic.
    if (!counters.contains(key))
        counters.insert(key,
                        DiskByteCounters{sectorsRead * sectorBytes, sectorsWritten * sectorBytes});
    return true;
}

} // namespace

std::optional<DiskCounters> DiskStatsParser::parse(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    if (!text.isEmpty() && end[-1] != '\n')
        return std::nullopt;
    DiskCounters counters;
    while (p < end) {
        const auto* eol =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!addLine(p, eol, counters))
            return std::nullopt;
        p = eol + 1;
    }
    return counters;
}
