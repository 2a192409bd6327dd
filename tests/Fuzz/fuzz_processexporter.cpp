// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the parser of the process exporter's replies.
// Beyond the sanitizers' own checks: no group is nameless or there twice,
// there are never more than maxGroups, each is a Process group keyed by its
// name, and the same text always parses to the same groups.

#include "ProcessExporterParser.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::chrono::steady_clock::time_point at{};
    const QList<GroupReading> groups = ProcessExporterParser::parse(text, at);
    if (groups.size() > ProcessExporterParser::maxGroups)
        std::abort();
    QSet<QByteArray> keys;
    for (const GroupReading& g : groups) {
        if (g.name.isEmpty() || g.kind != GroupKind::Process || !g.key.startsWith("exporter:") ||
            keys.contains(g.key))
            std::abort();
        keys.insert(g.key);
    }
    const QList<GroupReading> again = ProcessExporterParser::parse(text, at);
    if (again.size() != groups.size())
        std::abort();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const GroupReading& a = groups[i];
        const GroupReading& b = again[i];
        if (a.key != b.key || a.cpuMicroseconds.optional() != b.cpuMicroseconds.optional() ||
            a.memoryBytes.optional() != b.memoryBytes.optional() ||
            a.readBytes.optional() != b.readBytes.optional() ||
            a.writtenBytes.optional() != b.writtenBytes.optional())
            std::abort();
    }
    return 0;
}
