// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the /proc/meminfo parser, with a page size taken
// from the input's first bytes so that odd and zero sizes get tried too.
// Beyond the sanitizers' own checks: a zero page size never gives a result,
// a result carries the page size it was given, and the same text always
// parses to the same result.

#include "MemInfoParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the page size: common sizes most of the time,
    // zero and an arbitrary value now and then.
    quint64 pageSize = 4096;
    if (size > 0) {
        const std::uint8_t pick = data[0];
        ++data;
        --size;
        if (pick == 0)
            pageSize = 0;
        else if (pick == 1 && size >= sizeof(quint64)) {
            std::memcpy(&pageSize, data, sizeof(quint64));
            data += sizeof(quint64);
            size -= sizeof(quint64);
        } else
            pageSize = quint64{1} << (pick % 24);
    }
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = MemInfoParser::parse(text, pageSize);
    if (first && (pageSize == 0 || first->pageSize != pageSize))
        std::abort();
    if (MemInfoParser::parse(text, pageSize) != first)
        std::abort();
    return 0;
}
