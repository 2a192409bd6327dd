// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupReading.h"

#include <QList>

// The groups of processes at one pass, each once, none inside another: the
// cgroups of services, apps, containers and sessions (their child cgroups
// folded in), other cgroups that hold processes, and, when a process scan
// ran, the processes in none of those by executable name.
//
// Not every group is read at every pass: those in "groups" whose readAt is
// this pass's are current; the others keep the figures of their last read.
// A key missing from a later reading has ended.
struct GroupsReading
{
    QList<GroupReading> groups;
    // Whether every cgroup was listed this pass: new and ended groups are
    // found only then (or in a top-level slice that became busy).
    bool complete = false;
};
