// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the process fallback's /proc/PID/stat and
// /proc/PID/cgroup parsers. Beyond the sanitizers' own checks: a result
// comes only from text that ends in a newline, a stat only from one line
// with the name in parentheses, a path only from a "0::/" line, and the
// same text always gives the same result.

#include "ProcessStatParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool ended = !text.isEmpty() && text.back() == '\n';
    const auto stat = ProcessStatParser::stat(text);
    if (stat && (!ended || text.count('\n') != 1 || !text.contains('(') || !text.contains(')')))
        std::abort();
    const auto path = ProcessStatParser::unifiedPath(text);
    if (path && (!ended || !path->startsWith('/') || !text.contains("0::/")))
        std::abort();
    if (ProcessStatParser::stat(text) != stat || ProcessStatParser::unifiedPath(text) != path)
        std::abort();
    return 0;
}
