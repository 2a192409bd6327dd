// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A settings file far larger than settings are: not read, said once on
// stderr, left as it is, and replaced only by the user's next change. One
// at the limit reads as usual.

#include "DisplayChoices.h"
#include "SettingsFile.h"
#include "OutputCapture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

// A settings file of about `bytes` that sets the span to 2 (thirty
// minutes), padded with a key of its own.
void writeSettings(qint64 bytes)
{
    QDir().mkpath(QFileInfo(SettingsFile::path()).absolutePath());
    QFile file(SettingsFile::path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = "[view]\nspan=2\n[padding]\nx=";
    text += QByteArray(bytes - text.size() - 1, 'x');
    text += '\n';
    file.write(text);
}

QByteArray hashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace

class tst_SettingsFile : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        // Settings go to a test folder, never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Vantora"));
        QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    }

private slots:
    void cleanup()
    {
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        QFile::remove(SettingsFile::path());
    }
    void theFileThatQtReads();
    void atTheLimitReadAsUsual();
    void overTheLimitNotReadNorWrittenOver();
};

void tst_SettingsFile::theFileThatQtReads()
{
    QCOMPARE(SettingsFile::path(), QSettings().fileName());
    // None at all is no refusal.
    QVERIFY(!SettingsFile::refuseOversized());
}

void tst_SettingsFile::atTheLimitReadAsUsual()
{
    writeSettings(SettingsFile::maximumBytes);
    QCOMPARE(QFileInfo(SettingsFile::path()).size(), SettingsFile::maximumBytes);
    OutputCapture stderrLines(stderr);
    QVERIFY(!SettingsFile::refuseOversized());
    QCOMPARE(stderrLines.text(), QByteArray());
    QCOMPARE(DisplayChoices().span(), 2);
}

void tst_SettingsFile::overTheLimitNotReadNorWrittenOver()
{
    writeSettings(SettingsFile::maximumBytes + 1);
    const QByteArray before = hashOf(SettingsFile::path());
    {
        OutputCapture stderrLines(stderr);
        QVERIFY(SettingsFile::refuseOversized());
        QCOMPARE(stderrLines.text(),
                 QStringLiteral("vantora: %1 not read: 1048577 bytes, more than settings take "
                                "(at most 1048576); the defaults are used\n")
                     .arg(SettingsFile::path())
                     .toUtf8());
    }
    // The defaults, and reading them writes nothing.
    {
        DisplayChoices choices;
        QCOMPARE(choices.span(), 0);
        QCOMPARE(QSettings().value(QStringLiteral("padding/x")), QVariant());
    }
    QCOMPARE(hashOf(SettingsFile::path()), before);

    // The user's change writes a file of it alone, as Qt writes settings.
    {
        DisplayChoices choices;
        choices.setSpan(1);
        QCOMPARE(choices.saveError(), QString());
    }
    QVERIFY(QFileInfo(SettingsFile::path()).size() < 100);
    QFile file(SettingsFile::path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[view]\nspan=1\n"));
}

QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
