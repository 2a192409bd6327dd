// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the /proc/pressure parser. Beyond the
// sanitizers' own checks: a result comes only from text that ends in a
// newline and has a "some" line, and the same text always parses to the
// same result.

#include "PressureParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = PressureParser::someTotal(text);
    if (first && (text.isEmpty() || text.back() != '\n' || !text.contains("some")))
        std::abort();
    if (PressureParser::someTotal(text) != first)
        std::abort();
    return 0;
}
