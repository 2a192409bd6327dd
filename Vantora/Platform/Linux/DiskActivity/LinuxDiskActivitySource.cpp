// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinuxDiskActivitySource.h"

#include "DiskStatsParser.h"
#include "ErrorText.h"
#include "SysBlock.h"

#include <iterator>
#include <optional>

// A reading passes through three steps: the diskstats file is read into a local buffer, the parser
// turns the text into counters by device name, and the names that are not whole disks are erased
// from that result. Only the last step holds the lock, as it alone uses and replaces the answers
// remembered from the previous call.
LinuxDiskActivitySource::LinuxDiskActivitySource(const QByteArray& procRoot)
    : m_diskstats(procRoot + "/diskstats")
{}

Reading<DiskCounters> LinuxDiskActivitySource::diskCounters()
{
    ProcFile::Text text;
    int error = 0;
    if (!m_diskstats.read(text, &error))
        return ReadingFailure::failed(ErrorText::of(m_diskstats.path(), error));
    std::optional<DiskCounters> devices =
        DiskStatsParser::parse(QByteArrayView(text.constData(), text.size()));
    if (!devices)
        return ReadingFailure::failed(ErrorText::notUnderstood(m_diskstats.path()));

    const std::lock_guard lock(m_mutex);
    // Built anew from the present listing, so a name that drops out is forgotten and asked about
    // again if it returns, when it may stand for another device.
    QHash<QString, bool> wholeDisks;
    wholeDisks.reserve(devices->size());
    for (auto it = devices->begin(); it != devices->end();) {
        const auto known = m_wholeDisks.constFind(it.key());
        const bool whole =
            known != m_wholeDisks.cend() ? known.value() : SysBlock::hasDevice(it.key());
        wholeDisks.insert(it.key(), whole);
        it = whole ? std::next(it) : devices->erase(it);
    }
    m_wholeDisks = std::move(wholeDisks);
    return *std::move(devices);
}
