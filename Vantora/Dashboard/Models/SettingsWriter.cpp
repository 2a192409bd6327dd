// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SettingsWriter.h"

#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A path as the user knows it: the home folder as "~".
QString shown(const QString& path)
{
    const QString home = QDir::homePath();
    if (home.size() > 1 && (path == home || path.startsWith(home + QLatin1Char('/'))))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace

SettingsWriter::SettingsWriter(QString what) : m_what(std::move(what)), m_said(vantoraDashboard())
{}

bool SettingsWriter::write(const std::function<void(QSettings&)>& change)
{
    QSettings settings;
    change(settings);
    settings.sync();
    // A file that could not be read is written anew all the same (Qt then
    // reports a format error): only a file that could not be written loses
    // the choice.
    const bool saved = settings.status() != QSettings::AccessError && settings.isWritable();
    QString error;
    if (!saved) {
        const QString reason = reasonFor(settings.fileName());
        error = QStringLiteral("Not saved: ") + reason;
        // Each reason once a run, however often the user changes a choice.
        m_said.fail(reason, QStringLiteral("vantora: %1 could not be saved in %2: %3")
                                .arg(m_what, settings.fileName(), reason));
    }
    if (error == m_error)
        return false;
    m_error = error;
    return true;
}

QString SettingsWriter::reasonFor(const QString& fileName)
{
    const QFileInfo file(fileName);
    const QString folder = file.absolutePath();

    // A folder that is missing and could not be made: say what is in the
    // way, the nearest part of the path that is there.
    if (!QFileInfo(folder).isDir()) {
        QString there = folder;
        while (!QFileInfo::exists(there) && there != QDir::rootPath())
            there = QFileInfo(there).absolutePath();
        if (!QFileInfo(there).isDir())
            return shown(there) + QStringLiteral(" is not a folder");
        if (!QFileInfo(there).isWritable())
            return shown(there) + QStringLiteral(" is read-only");
        return QStringLiteral("the folder %1 could not be made").arg(shown(folder));
    }
    if (file.isDir())
        return shown(fileName) + QStringLiteral(" is a folder");
    if (file.exists()) {
        // The system's own words: "Permission denied", "Read-only file
        // system". The file is opened as it is, neither made nor cut.
        QFile probe(fileName);
        if (!probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            return shown(fileName) + QStringLiteral(": ") + probe.errorString();
    } else if (!QFileInfo(folder).isWritable()) {
        return shown(folder) + QStringLiteral(" is read-only");
    }
    return shown(fileName) + QStringLiteral(" could not be written");
}
