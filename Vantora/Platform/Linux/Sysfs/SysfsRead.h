// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ProcFile.h"
#include "SysfsFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the readers of sysfs do when they look for their files: read one
// attribute once (open, read, close), list a folder, follow a link. Each
// gives nothing when the file is not there or makes no sense.
class SysfsRead
{
public:
    static std::optional<QString> line(const QString& path);
    static std::optional<qint64> integer(const QString& path);
    static std::optional<QList<int>> integers(const QString& path);
    // The names in a folder that start with prefix, in the order of the
    // numbers that follow it ("hwmon2" before "hwmon10"), links to folders
    // too; none when the folder is not there.
    static QStringList numbered(const QString& folder, const QString& prefix);
    // The names in the folders, each folder's after its path, for a look to
    // tell whether anything came or went.
    static QStringList listing(const QStringList& folders);
    // The number after prefix in name ("temp12_input", "temp" gives 12).
    static std::optional<int> numberAfter(const QString& name, const QString& prefix);
    // Where a link leads, as a path below root ("/devices/pci0000:00/..."),
    // or empty when it is no link into root.
    static QString target(const QString& root, const QString& link);
    // The last part of the link's target ("amdgpu" for device/driver).
    static QString targetName(const QString& link);
    // A value file read every pass: opened once, read with pread().
    static std::optional<qint64> integer(const SysfsFile& file, ProcFile::Text& text, int* error);
};
