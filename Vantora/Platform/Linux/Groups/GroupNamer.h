// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DesktopEntryParser.h"
#include "GroupKind.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Says what each cgroup is, from its path, in names people know:
// - "app-[launcher-]<app id>-<random>.scope" anywhere, and "app-….service"
//   under an app.slice, is an app, named by its desktop file
//   (applications/<app id>.desktop in the XDG data dirs) with its icon, or
//   by its app ID when it has none;
// - "docker-<id>.scope", "libpod-<id>.scope" and a "docker/<id>" folder are
//   containers, named by the ID's first 12 characters; a child of
//   machine.slice is a container (a virtual machine) named by its unit;
// - "session-<n>.scope" is the login session "Session <n>";
// - any other "<name>.service" is a service "<name>", except a user's
//   service manager "user@<uid>.service", which holds that user's units;
// - slices hold groups; any other folder holds groups when it has child
//   cgroups and is a group of its own ("init.scope") when it has none.
class GroupNamer
{
public:
    enum class Role
    {
        Holds, // list its children
        Group, // a group, its children folded in
        Leaf,  // a group when it has no child cgroups, else as Holds
    };
    struct Naming
    {
        Role role = Role::Holds;
        GroupKind kind = GroupKind::Other;
        QString name;
        QString iconName;
    };

    // dataDirs: the XDG data dirs, most important first ($XDG_DATA_HOME,
    // then each of $XDG_DATA_DIRS).
    explicit GroupNamer(QStringList dataDirs);

    // path: the cgroup's path below the mount, "/system.slice/cups.service".
    // Desktop files are read once for each app ID.
    Naming name(QByteArrayView path);

    // The XDG data dirs of this session, from the environment
    // ($XDG_DATA_HOME or ~/.local/share, then $XDG_DATA_DIRS or
    // /usr/local/share and /usr/share).
    static QStringList sessionDataDirs();

private:
    std::optional<DesktopEntryParser::Entry> desktopEntry(const QString& appId);

    QStringList m_dataDirs;
    QHash<QString, std::optional<DesktopEntryParser::Entry>> m_entries;
};
