// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The mounts of /proc/self/mountinfo, read again only when they changed.
// The file is kept open: poll() on it reports a change to the process's
// mounts as POLLPRI, once per change per open file, so a call costs one
// poll() while nothing was mounted or unmounted. Not thread-safe.
class MountTable
{
public:
    // The process's mount table, /proc/self/mountinfo, or a file of its
    // form elsewhere.
    explicit MountTable(const QByteArray& path);
    ~MountTable();
    MountTable(const MountTable&) = delete;
    MountTable& operator=(const MountTable&) = delete;

    // The data file systems' mount points as MountInfoParser lists them, or
    // why the file can't be read or parsed.
    Reading<QStringList> dataFileSystems();
    // Whether anything is mounted at the path, of whatever type (a tmpfs
    // too, which dataFileSystems() leaves out); nothing when the file can't
    // be read or parsed.
    std::optional<bool> isMountPoint(const QString& path);

private:
    // Reads the file again when the mounts changed since the last reading,
    // or when that one failed; why what is kept is no reading, or nothing.
    std::optional<ReadingFailure> refresh();

    const QByteArray m_path;
    int m_fd;
    int m_openError = 0;
    bool m_read = false;
    QStringList m_fileSystems;
    QSet<QByteArray> m_mountPoints;
};
