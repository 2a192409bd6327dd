// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the /proc/stat parser. Beyond the sanitizers'
// own checks: a result, when there is one, lists at least one processor
// online and no more places than the kernel's limit, and the same text
// always parses to the same result.

#include "ProcStatParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = ProcStatParser::parse(text);
    if (first && (first->empty() || first->size() > ProcStatParser::maxProcessors ||
                  std::none_of(first->cbegin(), first->cend(),
                               [](const ProcessorTicks& t) { return t.online; })))
        std::abort();
    if (ProcStatParser::parse(text) != first)
        std::abort();
    return 0;
}
