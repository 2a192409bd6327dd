// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// Files shaped like those under /proc, in a folder of their own, for a
// reader pointed at it. A file is written over in place, as the kernel's
// are: a reader that keeps it open reads the new text.
class ProcTree
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QByteArray root() const { return QFile::encodeName(m_dir.path()); }

    bool write(const QString& name, const QByteArray& text) const
    {
        const QString path = m_dir.filePath(name);
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text) == text.size();
    }
    // The three pressure files as captured on a machine.
    bool writePressure() const
    {
        return write(QStringLiteral("pressure/cpu"), Fixture::read("pressure-cpu-captured")) &&
               write(QStringLiteral("pressure/memory"),
                     Fixture::read("pressure-memory-captured")) &&
               write(QStringLiteral("pressure/io"), Fixture::read("pressure-io-captured"));
    }

private:
    QTemporaryDir m_dir;
};
