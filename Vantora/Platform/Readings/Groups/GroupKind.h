// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a group of processes is, from its cgroup's unit name or, for the
// processes outside any such group, from their executable.
enum class GroupKind
{
    Service,   // "cups.service", "user@1000.service"'s own units
    App,       // "app-[launcher-]<app id>-<random>.scope" or "app-….service" under app.slice
    Container, // "docker-<id>.scope", "libpod-<id>.scope", a child of machine.slice
    Session,   // "session-3.scope"
    Other,     // any other cgroup that holds processes ("init.scope", a hand-made group)
    Process,   // processes in no such group, grouped by executable name
};
