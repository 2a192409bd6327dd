// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CgroupReader.h"
#include "GroupsSource.h"

#include <QByteArray>
#include <QStringList>

// The groups of this machine from its cgroup2 hierarchy (CgroupReader),
// named from the session's desktop files.
class LinuxGroupsSource : public GroupsSource
{
public:
    // The tree shaped like /proc at procRoot; fsRoot is put before the
    // cgroup2 mount point found there.
    LinuxGroupsSource(const QByteArray& procRoot, QStringList dataDirs, QByteArray fsRoot = {});

    Reading<GroupsReading> groups(std::chrono::steady_clock::time_point now,
                                  bool scanProcesses) override;
    int processors() override;

private:
    CgroupReader m_reader;
};
