// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <array>

// What a file system's type says of it, wherever the type was read (this
// system's mount table, another machine's node_exporter).
class FileSystemType
{
public:
    // Whether a file system of the type holds data that a user keeps: not
    // a pseudo or kernel one (proc, sysfs, tmpfs, cgroup and the like), a
    // read-only image layer (squashfs, erofs), an overlay, or one of the
    // desktop's FUSE helpers. An empty type says nothing: no.
    static bool holdsData(QByteArrayView type)
    {
        static constexpr std::array<QByteArrayView, 40> leftOut = {
            "autofs",      "binfmt_misc", "bpf",           "cgroup",
            "cgroup2",     "configfs",    "debugfs",       "devpts",
            "devtmpfs",    "efivarfs",    "erofs",         "fusectl",
            "hugetlbfs",   "mqueue",      "nfsd",          "nsfs",
            "overlay",     "proc",        "pstore",        "ramfs",
            "rootfs",      "rpc_pipefs",  "securityfs",    "selinuxfs",
            "squashfs",    "sysfs",       "tmpfs",         "tracefs",
            "devfs",       "usbfs",       "xenfs",         "smackfs",
            "apparmorfs",  "ipathfs",     "resctrl",       "fuse.gvfsd-fuse",
            "fuse.portal", "fuse.lxcfs",  "fuse.snapfuse", "fuse.xdg-document-portal"};
        return !type.isEmpty() &&
               std::find(leftOut.cbegin(), leftOut.cend(), type) == leftOut.cend();
    }
};
