// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QStringList>

#include <optional>

// Lists the mounted file systems that hold data from the text of
// /proc/self/mountinfo: a line a mount, "id parent major:minor root
// mount-point options [optional fields] - type source super-options", the
// mount point with space, tab, newline and backslash written as octal
// escapes.
//
// Left out: pseudo and kernel file systems (proc, sysfs, tmpfs, devtmpfs,
// cgroup and the like), read-only image layers (squashfs snaps, erofs),
// overlays (a container's layers) except the one at "/", the desktop's
// FUSE helpers (gvfs, the document portal, lxcfs, snapfuse), and mounts
// hidden under a later mount at the same point, and mount points that are
// not valid in the file-name encoding (UTF-8). Each device (major:minor)
// is listed once, at its shortest mount point, so bind mounts and further
// subvolumes of one file system don't repeat it.
class MountInfoParser
{
public:
    // The mount points, sorted, "/" first. Nothing when the text is
    // truncated (no final newline) or a line lacks its fields or the "-"
    // that ends the optional ones.
    static std::optional<QStringList> dataFileSystems(QByteArrayView text);
    // Every mount point of the text, whatever is mounted there and hidden
    // or not, as the bytes of its path (escapes undone); nothing when the
    // text is malformed as above.
    static std::optional<QSet<QByteArray>> mountPoints(QByteArrayView text);
    // Whether a file system of this type holds data ("ext4", "nfs4",
    // "fuse.sshfs") rather than being one of those left out.
    static bool holdsData(QByteArrayView type);
};
