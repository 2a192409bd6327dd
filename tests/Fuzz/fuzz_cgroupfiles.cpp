// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the cgroup v2 file parsers (cpu.stat,
// memory.current, io.stat). Beyond the sanitizers' own checks: a figure
// comes only from text that ends in a newline (io.stat also from no text),
// and the same text always parses to the same figures.

#include "CgroupFileParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool ended = !text.isEmpty() && text.back() == '\n';
    const auto cpu = CgroupFileParser::cpuUsageMicroseconds(text);
    const auto memory = CgroupFileParser::memoryCurrent(text);
    const auto io = CgroupFileParser::ioBytes(text);
    if ((cpu && !ended) || (memory && !ended) || (io && !ended && !text.isEmpty()))
        std::abort();
    if (cpu && !text.contains("usage_usec"))
        std::abort();
    if (io && !text.isEmpty() && (!text.contains("rbytes=") || !text.contains("wbytes=")))
        std::abort();
    if (CgroupFileParser::cpuUsageMicroseconds(text) != cpu ||
        CgroupFileParser::memoryCurrent(text) != memory || CgroupFileParser::ioBytes(text) != io)
        std::abort();
    return 0;
}
