// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Reads what the process fallback needs from /proc/PID/stat and
// /proc/PID/cgroup (proc(5)).
class ProcessStatParser
{
public:
    struct Stat
    {
        // The executable's name as the kernel keeps it (at most 15 bytes),
        // which may hold blanks and parentheses.
        QByteArray name;
        // utime + stime, in clock ticks.
        quint64 ticks = 0;
        // rss, in pages.
        quint64 residentPages = 0;
        // A kernel thread (PF_KTHREAD in flags), which no app owns.
        bool kernelThread = false;
        friend bool operator==(const Stat&, const Stat&) = default;
    };

    // "pid (name) state ppid … flags … utime stime … rss …" on one line;
    // nothing when it is truncated (no final newline) or a field is missing
    // or not a number.
    static std::optional<Stat> stat(QByteArrayView text);
    // The "0::/path" line of /proc/PID/cgroup: the process's cgroup v2
    // path; nothing when there is none (no cgroup2 hierarchy) or the text
    // is truncated.
    static std::optional<QByteArray> unifiedPath(QByteArrayView text);
};
