// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the parser of node_exporter's replies. Beyond the
// sanitizers' own checks: a processor list is never empty, memory's free and
// reclaimable bytes never pass its size by wrapping, no interface is
// loopback or nameless, a pressure figure is finite and not negative, and
// the same text always parses to the same result.

#include "DeviceBytes.h"
#include "PressureSeconds.h"
#include "PrometheusTextParser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool same(const DiskReading& a, const DiskReading& b)
{
    return a.sizeBytes == b.sizeBytes && a.freeBytes == b.freeBytes &&
           a.availableBytes == b.availableBytes;
}

bool same(const NodeReading& a, const NodeReading& b)
{
    return a.fromNodeExporter == b.fromNodeExporter && a.processors == b.processors &&
           a.memory == b.memory && a.swapTotalBytes == b.swapTotalBytes &&
           a.swapFreeBytes == b.swapFreeBytes && same(a.rootFileSystem, b.rootFileSystem) &&
           a.network == b.network &&
           a.parts.part<DeviceBytesByName>() == b.parts.part<DeviceBytesByName>() &&
           a.parts.part<PressureSeconds>() == b.parts.part<PressureSeconds>();
}

bool usable(const std::optional<double>& seconds)
{
    return !seconds || (std::isfinite(*seconds) && *seconds >= 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const NodeReading first = PrometheusTextParser::parse(text);
    if (first.processors && first.processors->empty())
        std::abort();
    if (first.memory &&
        (first.memory->pageSize != 1 ||
         first.memory->freePages + first.memory->reclaimablePages < first.memory->freePages))
        std::abort();
    for (auto it = first.network.cbegin(); it != first.network.cend(); ++it)
        if (it.key().isEmpty() || it.key() == u"lo")
            std::abort();
    const PressureSeconds p = first.parts.part<PressureSeconds>().value_or(PressureSeconds{});
    if (!usable(p.cpuWaiting) || !usable(p.ioWaiting) || !usable(p.ioStalled) ||
        !usable(p.memoryWaiting) || !usable(p.memoryStalled))
        std::abort();
    if (!same(PrometheusTextParser::parse(text), first))
        std::abort();
    return 0;
}
