// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the groups of processes on this machine as CgroupReader reads
// them, a line a group: key, kind, name, CPU microseconds, and the memory
// in bytes or why it is left out. With a prefix, only the groups whose key
// starts with it; with --processes, the processes in no group as well.
//
//   groups_probe [--processes] [PREFIX]

#include "CgroupReader.h"

#include <QByteArray>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

const char* kindName(GroupKind kind)
{
    switch (kind) {
    case GroupKind::Service:
        return "service";
    case GroupKind::App:
        return "app";
    case GroupKind::Container:
        return "container";
    case GroupKind::Session:
        return "session";
    case GroupKind::Other:
        return "other";
    case GroupKind::Process:
        return "process";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    bool processes = false;
    QByteArray prefix;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--processes") == 0)
            processes = true;
        else
            prefix = argv[i];
    }
    CgroupReader reader("/proc", GroupNamer::sessionDataDirs());
    const auto reading = reader.read(std::chrono::steady_clock::now(), processes);
    if (!reading) {
        std::fprintf(stderr, "groups_probe: %s\n", qPrintable(reading.reason()));
        return 1;
    }
    std::fprintf(stderr, "groups_probe: cgroup2 at %s\n", reader.mountPoint().constData());
    QTextStream out(stdout);
    for (const GroupReading& group : reading->groups) {
        if (!group.key.startsWith(prefix))
            continue;
        out << group.key << '\t' << kindName(group.kind) << '\t' << group.name << '\t';
        if (group.cpuMicroseconds)
            out << *group.cpuMicroseconds;
        else
            out << "cpu: " << group.cpuMicroseconds.reason();
        out << '\t';
        if (group.memoryBytes)
            out << *group.memoryBytes;
        else
            out << "memory: " << group.memoryBytes.reason();
        out << '\n';
    }
    return 0;
}
