// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SaidOnce.h"

#include <QSettings>
#include <QString>

#include <functional>

// Writes the user's choices into the app's settings file at once, and tells
// why when they did not get there: a home folder on a read-only disk, a
// settings file that cannot be read or written. The choice stays in force
// for the run all the same; the owner shows error() with it ("Not saved:
// ..."), and each kind of failure is said in one line of diagnostics
// (vantora.dashboard), naming the file and the reason, the first time it
// happens.
class SettingsWriter
{
public:
    // `what` names the choices in that line: "the interface choice".
    explicit SettingsWriter(QString what);

    // Makes the change in the settings and writes them out. Returns whether
    // error() changed.
    bool write(const std::function<void(QSettings&)>& change);
    // "Not saved: <reason>" after a write that failed; empty after one that
    // succeeded, and before any.
    const QString& error() const { return m_error; }

    // Why the settings file cannot be written, in a few words that name
    // what stands in the way: "/home/ann/.config is not a folder".
    static QString reasonFor(const QString& fileName);

private:
    QString m_what;
    QString m_error;
    // By reason.
    SaidOnce m_said;
};
