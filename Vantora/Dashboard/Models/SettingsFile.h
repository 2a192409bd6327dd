// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// The app's settings file, looked at before anything reads it. A real one
// holds a few hundred bytes, a few KB with many machines; one over
// maximumBytes is something else (reading 300 MB of it took Qt 2 s and
// 700 MB), and is neither read nor written over: one line of diagnostics
// names it and says why, and the run starts from the defaults. The first change
// the user makes writes a new file, of the settings changed since, in
// place of it, as any change writes the settings.
class SettingsFile
{
public:
    static constexpr qint64 maximumBytes = 1024 * 1024;

    // Where QSettings() keeps the app's settings, found without reading
    // them: the organization's folder in the user's configuration folder.
    static QString path();
    // Looks at the file, once QCoreApplication's names are set and before
    // any QSettings() reads it. Over the limit, every QSettings() of the
    // run starts empty; returns whether it came to that.
    static bool refuseOversized();
};
