// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Why a reading gave nothing. absent: the system has no such reading (a
// kernel that keeps no such figures, a reader that does not take them),
// which asking again will not change; otherwise it failed this time ("/proc/stat: Permission
// denied"). An empty reason: none was given. remote: the reading is another machine's, and failed
// with its reply, not with a query of this system. unanswered: of those, the machine gave no reply
// of use ("connection refused", "no answer within 2 s", a server that cannot scrape it), an outage
// that says nothing of its figures; without it, a reply came and lacked them ("not in the reply").
struct ReadingFailure
{
    QString reason;
    bool absent = false;
    bool remote = false;
    bool unanswered = false;

    static ReadingFailure failed(const QString& reason) { return {reason, false}; }
    static ReadingFailure missing(const QString& reason) { return {reason, true}; }
    static ReadingFailure ofRemote(const QString& reason) { return {reason, false, true}; }
    static ReadingFailure outage(const QString& reason) { return {reason, false, true, true}; }
    // The failure of a reading that a reader does not take.
    static ReadingFailure notKept() { return missing(QStringLiteral("not kept by this source")); }

    friend bool operator==(const ReadingFailure&, const ReadingFailure&) = default;
};
