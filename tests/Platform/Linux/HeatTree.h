// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// The hand-written tree of fixtures/heat-tree (sys/ and proc/), and a copy
// of it in a temporary folder that a test may change, its links kept as
// links.
class HeatTree
{
public:
    static QString source() { return QStringLiteral(VANTORA_FIXTURE_DIR "/heat-tree"); }

    // Copies the tree into dir; false when a file could not be copied.
    static bool copyInto(const QString& dir)
    {
        const QString from = source();
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            const QString to = dir + path.mid(from.size());
            QDir().mkpath(QFileInfo(to).path());
            if (info.isSymLink()) {
                if (!QFile::link(linkText(path), to))
                    return false;
            } else if (info.isDir()) {
                QDir().mkpath(to);
            } else if (!QFile::copy(path, to)) {
                return false;
            }
        }
        return true;
    }
    // Writes text to a file of a copied tree.
    static bool write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text) == text.size();
    }

private:
    // The link's own text, relative as it is in the tree.
    static QString linkText(const QString& path)
    {
        char buffer[4096];
        const QByteArray name = QFile::encodeName(path);
        const ssize_t n = ::readlink(name.constData(), buffer, sizeof buffer);
        return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
    }
};
