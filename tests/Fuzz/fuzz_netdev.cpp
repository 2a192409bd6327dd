// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the /proc/net/dev parser. Beyond the sanitizers'
// own checks: a result holds no loopback, no empty name and no link marked
// physical (the file cannot tell), and the same text always parses to the
// same result.

#include "NetDevParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = NetDevParser::parse(text);
    if (first) {
        for (auto it = first->cbegin(); it != first->cend(); ++it)
            if (it.key().isEmpty() || it.key() == u"lo" || it.key() == u"lo0" ||
                it.value().physical)
                std::abort();
    }
    if (NetDevParser::parse(text) != first)
        std::abort();
    return 0;
}
