// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SettingsFile.h"

#include "Diagnostic.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The refused file is opened for QSettings, and not read.
bool readNothing(QIODevice&, QSettings::SettingsMap&)
{
    return true;
}

// The settings as Qt writes its own, by its own writer: into a scratch
// file of the same format, then copied to where QSettings writes them.
bool writeAsNative(QIODevice& device, const QSettings::SettingsMap& map)
{
    QTemporaryFile scratch;
    if (!scratch.open())
        return false;
    scratch.close();
    {
        QSettings native(scratch.fileName(), QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            native.setValue(it.key(), it.value());
        native.sync();
        if (native.status() != QSettings::NoError)
            return false;
    }
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = written.readAll();
    return device.write(text) == text.size();
}

} // namespace

QString SettingsFile::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

bool SettingsFile::refuseOversized()
{
    const QString file = path();
    const QFileInfo info(file);
    if (!info.isFile() || info.size() <= maximumBytes)
        return false;
    Diagnostic::say(vantoraDashboard(),
                    QStringLiteral("vantora: %1 not read: %2 bytes, more than settings take (at "
                                   "most %3); the defaults are used")
                        .arg(file)
                        .arg(info.size())
                        .arg(maximumBytes));
    // The same file and the same text, with a reader that reads nothing.
    const QSettings::Format fresh =
        QSettings::registerFormat(QStringLiteral("conf"), readNothing, writeAsNative);
    if (fresh == QSettings::InvalidFormat)
        return false;
    QSettings::setDefaultFormat(fresh);
    return true;
}
