// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinuxGroupsSource.h"

#include <unistd.h>

// Hands each request to one long-lived CgroupReader, which carries its state from call to call,
// and asks the system for the processor count.
LinuxGroupsSource::LinuxGroupsSource(const QByteArray& procRoot, QStringList dataDirs,
                                     QByteArray fsRoot)
    : m_reader(procRoot, std::move(dataDirs), std::move(fsRoot))
{}

Reading<GroupsReading> LinuxGroupsSource::groups(std::chrono::steady_clock::time_point now,
                                                 bool scanProcesses)
{
    return m_reader.read(now, scanProcesses);
}

int LinuxGroupsSource::processors()
{
    // The CPU figure counts every processor online.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which becomes 0 here.
    return online > 0 ? static_cast<int>(online) : 0;
}
