// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to mountinfo's cgroup hierarchy finder. Beyond the
// sanitizers' own checks: a result comes only from text that ends in a
// newline, a cgroup2 mount point only from text that names cgroup2, and
// the same text always gives the same result.

#include "CgroupMountParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = CgroupMountParser::mounts(text);
    if (first && (text.isEmpty() || text.back() != '\n'))
        std::abort();
    if (first && !first->unified.isEmpty() && !text.contains("cgroup2"))
        std::abort();
    const auto second = CgroupMountParser::mounts(text);
    if (first.has_value() != second.has_value() ||
        (first &&
         (first->unified != second->unified || first->v1Controllers != second->v1Controllers)))
        std::abort();
    return 0;
}
