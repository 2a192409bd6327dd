// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DiskSampler.h"

#include "BoundedHistory.h"
#include "SpaceMath.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>

DiskSampler::Reading DiskSampler::take(SystemReader& reader)
{
    Reading r;
    r.fileSystems = reader.dataFileSystems().optional();
    if (r.fileSystems)
        m_mountListing = r.fileSystems;
    r.mountPoint = m_mountPoint;
    r.mounted = isMounted(reader, r.mountPoint);
    ReadingFailure failure;
    if (*r.mounted) {
        ::Reading<SpaceUse> use = read(reader, r.mountPoint);
        failure = use.failure();
        r.use = std::move(use.optional());
    } else {
        failure = ReadingFailure::failed(QStringLiteral("Nothing is mounted at ") + r.mountPoint);
    }
    r.gap = !r.use && m_record.gap(failure);
    r.stands = m_record.take(r.use.has_value(), failure);
    r.reason = m_record.reason(QStringLiteral("The file system could not be read"));
    return r;
}

DiskSampler::Reading DiskSampler::takePast(const DiskReading& rootFileSystem) const
{
    Reading r;
    r.mountPoint = m_mountPoint;
    if (m_mountPoint == QStringLiteral("/"))
        r.use = use(rootFileSystem);
    return r;
}

::Reading<SpaceUse> DiskSampler::read(SystemReader& reader, const QString& mountPoint)
{
    const ::Reading<DiskReading> reading = reader.fileSystem(mountPoint);
    if (!reading) {
        // The one line the program writes on stdout, at every query of this
        // system that failed and said why (a reader with nothing new gives
        // no reason; another machine's reasons are its reply's).
        if (!reading.reason().isEmpty() && !reading.failure().remote) {
            const QByteArray line =
                "Error retrieving disk info: " + reading.reason().toUtf8() + '\n';
            std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
            std::fflush(stdout);
        }
        return reading.failure();
    }
    return use(*reading);
}

std::optional<SpaceUse> DiskSampler::use(const DiskReading& reading)
{
    if (!reading.sizeBytes || !reading.freeBytes || !reading.availableBytes)
        return std::nullopt;
    // As df shows them: used counts the blocks in use, free what an ordinary
    // user can still write, and the share in use leaves root's reserve out
    // of both sides.
    SpaceUse use;
    use.total = *reading.sizeBytes;
    use.used = SpaceMath::usedBytes(use.total, *reading.freeBytes);
    use.free = std::min(*reading.availableBytes, use.total);
    use.percent = SpaceMath::shareInUse(use.used, use.free);
    return use;
}

unsigned DiskSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    // Only for the file system still chosen: one chosen since the reading
    // was made starts afresh from its own.
    const bool chosen = reading.mountPoint == m_mountPoint;
    unsigned changes = 0;
    if (reading.use && chosen)
        changes |= publishUse(*reading.use, time, spans);
    else if (reading.gap && chosen) {
        BoundedHistory::append(m_history, Sample::gap(time.wall), SamplingPace::maxHistory);
        changes |= History;
    }
    if (reading.fileSystems && *reading.fileSystems != m_fileSystems) {
        m_fileSystems = *reading.fileSystems;
        changes |= FileSystems;
    }
    if (chosen && reading.mounted && *reading.mounted != m_mounted) {
        m_mounted = *reading.mounted;
        changes |= Mounted;
    }
    if (reading.stands)
        changes |= setAvailable(*reading.stands, reading.reason);
    return changes;
}

unsigned DiskSampler::publishUse(const SpaceUse& use, const PassTime& time, SpanHistory& spans)
{
    spans.add({SeriesGroup::Disk, m_mountPoint}, time.at, use.percent);
    m_use = use;
    BoundedHistory::append(m_history, Sample(time.wall, use.percent), SamplingPace::maxHistory);
    return Total | Free | Used | History;
}

unsigned DiskSampler::setMountPoint(SystemReader& reader, const QString& mountPoint)
{
    if (mountPoint == m_mountPoint)
        return 0;
    m_mountPoint = mountPoint;
    m_history.clear();
    unsigned changes = MountPoint | History;
    const bool mounted = isMounted(reader, mountPoint);
    if (mounted != m_mounted) {
        m_mounted = mounted;
        changes |= Mounted;
    }
    return changes;
}

bool DiskSampler::isMounted(SystemReader& reader, const QString& mountPoint) const
{
    // "/" always is. A chosen file system counts whatever its type, also
    // one that the listing leaves out; without a listing nothing else can
    // be told apart from the directory it would be mounted on.
    if (mountPoint == QStringLiteral("/"))
        return true;
    if (const std::optional<bool> mounted = reader.isMountPoint(mountPoint))
        return *mounted;
    return m_mountListing && m_mountListing->contains(mountPoint);
}
