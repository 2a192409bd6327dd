// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the DRM fdinfo parser. Beyond the sanitizers'
// own checks: a client comes only from text that ends in a newline and names
// its driver, every engine has a name and a capacity of at least one, and
// the same text always parses to the same client.

#include "DrmFdinfoParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto info = DrmFdinfoParser::parse(text);
    if (!info)
        return 0;
    if (text.back() != '\n' || info->driver.isEmpty())
        std::abort();
    for (const DrmFdinfo::Engine& e : info->engines) {
        if (e.name.isEmpty() || e.capacity < 1)
            std::abort();
    }
    if (DrmFdinfoParser::parse(text) != info)
        std::abort();
    return 0;
}
