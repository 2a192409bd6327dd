// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

#include <optional>

// Finds the cgroup hierarchies in the text of /proc/self/mountinfo ("id
// parent major:minor root mount-point options [optional fields] - type
// source super-options"): where the cgroup2 file system is mounted
// (/sys/fs/cgroup, or /sys/fs/cgroup/unified on a hybrid set-up), and which
// controllers cgroup v1 hierarchies hold instead (their super options).
class CgroupMountParser
{
public:
    struct Mounts
    {
        // Empty when cgroup2 is not mounted; the first mount when it is
        // mounted more than once.
        QByteArray unified;
        // "memory", "blkio", "cpu", "name=systemd"…
        QSet<QByteArray> v1Controllers;
    };

    // Nothing when the text is truncated (no final newline) or a line lacks
    // its fields or the "-" that ends the optional ones.
    static std::optional<Mounts> mounts(QByteArrayView text);
};
