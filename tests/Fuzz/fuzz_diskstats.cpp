// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the /proc/diskstats parser. Beyond the
// sanitizers' own checks: a result holds no empty name and no byte count
// that is not a whole number of 512-byte sectors, and the same text always
// parses to the same result.

#include "DiskStatsParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = DiskStatsParser::parse(text);
    if (first) {
        for (auto it = first->cbegin(); it != first->cend(); ++it)
            if (it.key().isEmpty() || it->readBytes % 512 != 0 || it->writtenBytes % 512 != 0)
                std::abort();
    }
    if (DiskStatsParser::parse(text) != first)
        std::abort();
    return 0;
}
