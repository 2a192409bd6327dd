// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the desktop file reader. Beyond the sanitizers'
// own checks: an entry comes only from text with a "[Desktop Entry]" group
// and has a name, and the same text always gives the same entry.

#include "DesktopEntryParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = DesktopEntryParser::entry(text);
    if (first && (first->name.isEmpty() || !text.contains("[Desktop Entry]")))
        std::abort();
    if (DesktopEntryParser::entry(text) != first)
        std::abort();
    return 0;
}
