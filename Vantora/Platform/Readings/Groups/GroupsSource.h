// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupsReading.h"
#include "Reading.h"
#include "ReadingSource.h"

#include <chrono>

// The groups of processes (services, apps, containers, sessions) with their
// cumulative figures; absent where the system keeps no such groups.
class GroupsSource : public ReadingSource
{
public:
    // The groups at `now`; with scanProcesses, also the processes in no
    // group, by executable (a scan of every process, which the source does
    // at most every few seconds: ask for it only while someone looks).
    virtual Reading<GroupsReading> groups(std::chrono::steady_clock::time_point now,
                                          bool scanProcesses) = 0;
    // The processors that the groups' CPU time is shared out over, as the
    // machine's CPU figure counts them; 0 when not known.
    virtual int processors() = 0;
};
