// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The choice of one name among the monitor's (the disk whose activity is
// shown, the file system the Disk box shows): its menu entries and summary
// as names come and go, and that it is kept in the settings, which are
// written only when the user changes it.

#include "NamedChoice.h"
#include "TestSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString key = QStringLiteral("test/choice");

// A choice whose default stands for none in particular, as "All disks"
// does, or for one of the names, as "/" does.
struct Kind
{
    QString defaultName;
    QString defaultSummary;
};
const Kind allOf{QString(), QStringLiteral("All disks")};
const Kind rootFirst{QStringLiteral("/"), QString()};

// The entries' texts, with "*" after the chosen one's.
QStringList entriesOf(const NamedChoice& choice)
{
    QStringList out = choice.entryTexts();
    const auto chosen = choice.entryNames().indexOf(choice.name());
    if (chosen >= 0)
        out[chosen] += QLatin1Char('*');
    return out;
}

QString settingsFile()
{
    return QSettings().fileName();
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class tst_NamedChoice : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void entriesAndSummary_data();
    void entriesAndSummary();
    void aGoneNameThatComesBackIsNoLongerMarked();
    void theChoiceIsKeptAcrossRuns_data();
    void theChoiceIsKeptAcrossRuns();
    void settingsAreWrittenOnlyWhenTheChoiceChanges();
    void unreadableSettingsReadAsTheDefault_data();
    void unreadableSettingsReadAsTheDefault();
};

void tst_NamedChoice::entriesAndSummary_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("gone");

    const QStringList disks{"nvme0n1", "sda"};
    const QStringList mounts{"/", "/boot", "/home"};
    QTest::newRow("all disks") << allOf << QString() << disks << disks << "All disks" << false;
    QTest::newRow("one disk") << allOf << "sda" << disks << QStringList{"nvme0n1", "sda*"} << "sda"
                              << false;
    QTest::newRow("a gone disk stays listed, after the others")
        << allOf << "sdb" << disks << QStringList{"nvme0n1", "sda", "sdb (gone)*"} << "sdb (gone)"
        << true;
    QTest::newRow("no disk at all")
        << allOf << QString() << QStringList() << QStringList() << "All disks" << false;
    QTest::newRow("the root file system")
        << rootFirst << "/" << mounts << QStringList{"/*", "/boot", "/home"} << "/" << false;
    QTest::newRow("another file system") << rootFirst << "/home" << mounts
                                         << QStringList{"/", "/boot", "/home*"} << "/home" << false;
    QTest::newRow("an unmounted file system")
        << rootFirst << "/mnt/usb" << mounts
        << QStringList{"/", "/boot", "/home", "/mnt/usb (gone)*"} << "/mnt/usb (gone)" << true;
    // Before the monitor's first pass nothing is listed, and nothing is
    // known to be gone.
    QTest::newRow("before the first listing")
        << rootFirst << "/home" << QStringList() << QStringList() << "/home" << false;
}

void tst_NamedChoice::entriesAndSummary()
{
    QFETCH(Kind, kind);
    QFETCH(QString, chosen);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, entries);
    QFETCH(QString, summary);
    QFETCH(bool, gone);

    // The same whether the names come before or after the choice.
    for (const bool listedFirst : {true, false}) {
        NamedChoice choice(key, kind.defaultName, kind.defaultSummary, QStringLiteral(" (gone)"));
        if (listedFirst)
            choice.setNames(listed);
        if (!chosen.isEmpty())
            choice.choose(chosen);
        if (!listedFirst)
            choice.setNames(listed);

        QCOMPARE(choice.name(), chosen.isEmpty() ? kind.defaultName : chosen);
        QCOMPARE(entriesOf(choice), entries);
        QCOMPARE(choice.entryNames().size(), entries.size());
        QCOMPARE(choice.summary(), summary);
        QCOMPARE(choice.gone(), gone);
        QCOMPARE(choice.isDefault(), chosen.isEmpty() || chosen == kind.defaultName);
    }
}

void tst_NamedChoice::aGoneNameThatComesBackIsNoLongerMarked()
{
    NamedChoice choice(key, QString(), QStringLiteral("All disks"), QStringLiteral(" (gone)"));
    choice.setNames({"sda", "sdb"});
    choice.choose(QStringLiteral("sdb"));
    // Unplugged, the disk is kept as chosen, then plugged in again.
    choice.setNames({"sda"});
    QVERIFY(choice.gone());
    QCOMPARE(choice.summary(), QStringLiteral("sdb (gone)"));
    // Once nothing is listed any more, the name is still taken for gone.
    choice.setNames({});
    QVERIFY(choice.gone());
    choice.setNames({"sda", "sdb"});
    QVERIFY(!choice.gone());
    QCOMPARE(choice.summary(), QStringLiteral("sdb"));
    QCOMPARE(choice.entryTexts(), (QStringList{"sda", "sdb"}));
}

void tst_NamedChoice::theChoiceIsKeptAcrossRuns_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("one disk") << allOf << "nvme0n1";
    QTest::newRow("back to all disks") << allOf << QString();
    QTest::newRow("a mount point with spaces and commas") << rootFirst << "/media/me/My Disk, 2";
    QTest::newRow("back to the root") << rootFirst << "/";
}

void tst_NamedChoice::theChoiceIsKeptAcrossRuns()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    {
        NamedChoice first(key, kind.defaultName, kind.defaultSummary, QString());
        first.choose(QStringLiteral("sda"));
        if (name.isEmpty())
            first.chooseDefault();
        else
            first.choose(name);
    }
    // The next run reads it, before anything is listed.
    const NamedChoice next(key, kind.defaultName, kind.defaultSummary, QString());
    QCOMPARE(next.name(), name.isEmpty() ? kind.defaultName : name);
}

void tst_NamedChoice::settingsAreWrittenOnlyWhenTheChoiceChanges()
{
    {
        NamedChoice choice(key, QStringLiteral("/"), QString(), QString());
        choice.setNames({"/", "/home"});
        choice.choose(QStringLiteral("/"));
        choice.chooseDefault();
        // No name is not a file system.
        choice.choose(QString());
        QCOMPARE(choice.name(), QStringLiteral("/"));
    }
    QVERIFY(!QFile::exists(settingsFile()));

    NamedChoice choice(key, QStringLiteral("/"), QString(), QString());
    choice.choose(QStringLiteral("/home"));
    QVERIFY(QFile::exists(settingsFile()));
    QVERIFY(QFile::remove(settingsFile()));
    choice.choose(QStringLiteral("/home"));
    choice.setNames({"/"});
    QVERIFY(!QFile::exists(settingsFile()));
    choice.chooseDefault();
    QVERIFY(QFile::exists(settingsFile()));
}

void tst_NamedChoice::unreadableSettingsReadAsTheDefault_data()
{
    QTest::addColumn<QVariant>("saved");
    QTest::newRow("an empty name") << QVariant(QString());
    QTest::newRow("a list") << QVariant(QStringList{"/", "/home"});
}

void tst_NamedChoice::unreadableSettingsReadAsTheDefault()
{
    QFETCH(QVariant, saved);
    QSettings().setValue(key, saved);
    const NamedChoice choice(key, QStringLiteral("/"), QString(), QString());
    QCOMPARE(choice.name(), QStringLiteral("/"));
}

QTEST_GUILESS_MAIN(tst_NamedChoice)
#include "tst_namedchoice.moc"
