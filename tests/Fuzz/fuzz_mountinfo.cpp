// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the /proc/self/mountinfo parser. Beyond the
// sanitizers' own checks: a result lists no mount point twice, "/" only
// first and the rest sorted, and the same text always parses to the same
// result; every data file system is among the mount points.

#include "MountInfoParser.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto first = MountInfoParser::dataFileSystems(text);
    if (first) {
        const qsizetype start = !first->isEmpty() && first->first() == u"/" ? 1 : 0;
        for (qsizetype i = start; i < first->size(); ++i) {
            if (first->at(i) == u"/" || (i > start && !(first->at(i - 1) < first->at(i))))
                std::abort();
        }
    }
    if (MountInfoParser::dataFileSystems(text) != first)
        std::abort();
    // Every data file system is a mount point; text that lists none has
    // none.
    const auto points = MountInfoParser::mountPoints(text);
    if (points.has_value() != first.has_value())
        std::abort();
    if (first) {
        for (const QString& point : *first) {
            if (!points->contains(QFile::encodeName(point)))
                std::abort();
        }
    }
    return 0;
}
