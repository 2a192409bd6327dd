// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

// The settings a test reads and writes: in Qt's test folder (under
// ~/.qttest, in a home of the test's own), never the user's own, in the
// app's name, without which Qt saves nothing.
class TestSettings
{
public:
    // From a test's initMain(), before the application is made.
    static void useTestFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Vantora"));
    }

    // Forgets every setting and takes their file away. First through
    // QSettings, whose cache of the file is shared by every QSettings of
    // the process: deleting the file under it could leave a choice of the
    // last test in that cache, or bring one back when the cache is next
    // written. With the cache empty, the file can go: a test may check that
    // nothing was written.
    static void forget()
    {
        {
            QSettings settings;
            settings.clear();
            settings.sync();
        }
        QFile::remove(fileName());
    }

    // The file they are kept in.
    static QString fileName() { return QSettings().fileName(); }
};
