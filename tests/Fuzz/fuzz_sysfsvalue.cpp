// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the sysfs value reader. Beyond the sanitizers'
// own checks: a number, a line or a list comes only from text that ends in
// its one newline, a number written back reads the same, and a list holds
// no negative number.

#include "SysfsValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool oneLine = !text.isEmpty() && text.back() == '\n' && text.count('\n') == 1;
    if (const auto n = SysfsValue::integer(text)) {
        if (!oneLine || SysfsValue::integer(QByteArray::number(*n) + '\n') != n)
            std::abort();
    }
    if (SysfsValue::line(text) && !oneLine)
        std::abort();
    if (const auto list = SysfsValue::integers(text)) {
        if (!oneLine)
            std::abort();
        for (const int n : *list) {
            if (n < 0)
                std::abort();
        }
    }
    return 0;
}
