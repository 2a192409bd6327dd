// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskReading.h"
#include "ReadingRecord.h"
#include "Sample.h"
#include "SamplingPace.h"
#include "SpaceUse.h"
#include "SpanHistory.h"
#include "Standing.h"
#include "SystemReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The disk section of the monitor: the space of the chosen file system
// ("/" unless set), with its history and coarse history, the mounted file
// systems that hold data and whether the chosen one is among them. A
// publish writes the whole group before the monitor announces any of it.
class DiskSampler
{
public:
    struct Reading
    {
        std::optional<SpaceUse> use;
        // The listing, when the pass read one that worked.
        std::optional<QStringList> fileSystems;
        // The file system chosen when reading, and whether it was mounted;
        // nothing for a past reading, which says nothing of mounts.
        QString mountPoint;
        std::optional<bool> mounted;
        // Whether the figures stand; nothing for a past reading. And why not.
        std::optional<bool> stands;
        QString reason;
        // A gap in the history: no bar for this pass.
        bool gap = false;
    };
    // The fields a publish wrote, in the order they are announced.
    enum Change : unsigned
    {
        MountPoint = 1u << 0,
        Total = 1u << 1,
        Free = 1u << 2,
        Used = 1u << 3,
        History = 1u << 4,
        FileSystems = 1u << 5,
        Mounted = 1u << 6,
        Available = 1u << 7,
        Reason = 1u << 8,
    };

    Reading take(SystemReader& reader);
    // The past has only the root file system's figures.
    Reading takePast(const DiskReading& rootFileSystem) const;
    unsigned publish(const Reading& reading, const PassTime& time, SpanHistory& spans);
    // The chosen file system's space, for a publish of its own.
    unsigned publishUse(const SpaceUse& use, const PassTime& time, SpanHistory& spans);
    // Chooses another file system: its history starts afresh.
    unsigned setMountPoint(SystemReader& reader, const QString& mountPoint);
    void markRead() { m_record.take(true); }
    unsigned setAvailable(bool available, const QString& reason = {})
    {
        return m_standing.set(available, reason, Available, Reason);
    }
    bool hasRead() const { return m_record.read(); }

    // The file system's space as df shows it; a failed query says so on
    // stdout and gives its reason.
    static ::Reading<SpaceUse> read(SystemReader& reader, const QString& mountPoint);
    static std::optional<SpaceUse> use(const DiskReading& reading);

    quint64 used() const { return m_use.used; }
    quint64 free() const { return m_use.free; }
    quint64 total() const { return m_use.total; }
    const QList<Sample>& history() const { return m_history; }
    const QStringList& fileSystems() const { return m_fileSystems; }
    const QString& mountPoint() const { return m_mountPoint; }
    bool mounted() const { return m_mounted; }
    bool available() const { return m_standing.available; }
    // Why the figures are not available; empty while they are.
    const QString& reason() const { return m_standing.reason; }

private:
    // Whether anything is mounted at mountPoint, as the reader tells or
    // else as the last listing of data file systems shows.
    bool isMounted(SystemReader& reader, const QString& mountPoint) const;

    ReadingRecord m_record;
    SpaceUse m_use;
    QList<Sample> m_history;
    QStringList m_fileSystems;
    QString m_mountPoint = QStringLiteral("/");
    bool m_mounted = true;
    Standing m_standing;
    // The last mount listing that worked, for the chosen file system.
    std::optional<QStringList> m_mountListing;
};
