// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// Points the app's settings at a place where they cannot be written, for as
// long as it lives, and then back at the usual one. The places fail for
// root too, who writes where permissions say no: a file stands where a
// folder of the path should be, or a folder where the settings file should
// be. A file of garbage is the third case: Qt reads nothing of it but
// writes it anew.
class UnsavableSettings
{
public:
    enum Kind
    {
        FileInThePath,
        FolderForTheFile,
        Garbage
    };

    explicit UnsavableSettings(Kind kind)
    {
        const QString root = m_dir.path();
        switch (kind) {
        case FileInThePath:
            touch(root + QStringLiteral("/blocker"));
            point(root + QStringLiteral("/blocker/config"));
            break;
        case FolderForTheFile:
            point(root + QStringLiteral("/config"));
            QDir().mkpath(QSettings().fileName());
            break;
        case Garbage: {
            point(root + QStringLiteral("/config"));
            QDir().mkpath(QFileInfo(QSettings().fileName()).absolutePath());
            QFile file(QSettings().fileName());
            if (file.open(QIODevice::WriteOnly))
                file.write("[view\n\xff\xfe=1\n[[[]]\n");
            break;
        }
        }
    }
    ~UnsavableSettings()
    {
        point(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    UnsavableSettings(const UnsavableSettings&) = delete;
    UnsavableSettings& operator=(const UnsavableSettings&) = delete;

    // The temporary folder the place is in.
    QString root() const { return m_dir.path(); }
    // Takes away what stood in the way: the settings can be written again.
    void clear()
    {
        QFile::remove(root() + QStringLiteral("/blocker"));
        QDir(QSettings().fileName()).removeRecursively();
    }

private:
    static void point(const QString& path)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    }
    static void touch(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a folder\n");
    }

    QTemporaryDir m_dir;
};
