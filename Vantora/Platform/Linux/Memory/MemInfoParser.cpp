// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MemInfoParser.h"

#include <cstring>

namespace {

// Up to this a kilobyte figure, or the sum of two, still fits in 64 bits
// as bytes. No machine has that much memory: a bigger figure is garbage.
constexpr quint64 maxKilobytes = (quint64(1) << 53) - 1;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The figures read from /proc/meminfo, in kilobytes.
struct Figures
{
    std::optional<quint64> total;
    std::optional<quint64> free;
    std::optional<quint64> available;
    std::optional<quint64> inactive;
    std::optional<quint64> swapTotal;
    std::optional<quint64> swapFree;

    std::optional<quint64>* slotFor(QByteArrayView key)
    {
        if (key == "MemTotal")
            return &total;
        if (key == "MemFree")
            return &free;
        if (key == "MemAvailable")
            return &available;
        if (key == "Inactive")
            return &inactive;
        if (key == "SwapTotal")
            return &swapTotal;
        if (key == "SwapFree")
            return &swapFree;
        return nullptr;
    }
};

// The figure of a "Key:   1234 kB" line: what follows the colon, up to the
// newline. Nothing unless it is a plain number of kilobytes.
std::optional<quint64> parseKilobytes(const char* p, const char* end)
{
    while (p < end && *p == ' ')
        ++p;
    if (p == end || !isDigit(*p))
        return std::nullopt;
    quint64 value = 0;
    while (p < end && isDigit(*p)) {
        value = value * 10 + static_cast<quint64>(*p - '0');
        if (value > maxKilobytes)
            return std::nullopt;
        ++p;
    }
    while (p < end && *p == ' ')
        ++p;
    if (end - p < 2 || p[0] != 'k' || p[1] != 'B')
        return std::nullopt;
    p += 2;
    while (p < end && *p == ' ')
        ++p;
    if (p != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<MemoryReading> MemInfoParser::parse(QByteArrayView text, quint64 pageSize)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (pageSize == 0 || text.isEmpty() || end[-1] != '\n')
        return std::nullopt;

    Figures figures;
    for (const char* line = begin; line < end;) {
        const auto* eol =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        const auto* colon =
            static_cast<const char*>(std::memchr(line, ':', static_cast<std::size_t>(eol - line)));
        if (colon) {
            std::optional<quint64>* slot = figures.slotFor(QByteArrayView(line, colon - line));
            if (slot && !*slot) {
                *slot = parseKilobytes(colon + 1, eol);
                if (!*slot)
                    return std::nullopt;
            }
        }
        line = eol + 1;
    }
    if (!figures.total || !figures.free)
        return std::nullopt;

    // What the kernel can hand out without swapping: MemAvailable, or on
    // kernels before 3.14 free plus inactive pages. The page counts split
    // that one figure, rounded down once, so free + inactive pages never
    // come to more than it and miss it by less than a page.
    quint64 reclaimableKb = 0;
    if (figures.available)
        reclaimableKb = *figures.available > *figures.free ? *figures.available : *figures.free;
    else
        reclaimableKb = *figures.free + figures.inactive.value_or(0);

    MemoryReading reading;
    reading.physicalBytes = *figures.total * 1024;
    reading.pageSize = pageSize;
    reading.freePages = *figures.free * 1024 / pageSize;
    reading.reclaimablePages = reclaimableKb * 1024 / pageSize - reading.freePages;
    // A kernel without swap support lists neither: no swap.
    reading.swapTotalBytes = figures.swapTotal.value_or(0) * 1024;
    reading.swapFreeBytes = figures.swapFree.value_or(0) * 1024;
    return reading;
}
