// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window menu's choices: read from the settings at start, written only
// when the user changes one, kept across runs; what the settings may hold
// that is not a choice; and a choice that cannot be saved, which holds for
// the run, says why and prints one line on stderr.

#include "DisplayChoices.h"
#include "OutputCapture.h"
#include "TestSettings.h"
#include "UnsavableSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

QString settingsFile()
{
    return QSettings().fileName();
}

struct Choices
{
    int span = 0;
    bool bits = false;
    bool keep = false;
};

Choices of(const DisplayChoices& c)
{
    return {c.span(), c.bitsPerSecond(), c.keepHistory()};
}

bool operator==(const Choices& a, const Choices& b)
{
    return a.span == b.span && a.bits == b.bits && a.keep == b.keep;
}

char* toString(const Choices& c)
{
    return qstrdup(QByteArray("span ") + QByteArray::number(c.span) +
                   (c.bits ? " bits" : " bytes") + (c.keep ? " kept" : " not kept"));
}

} // namespace

Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(UnsavableSettings::Kind)

class tst_DisplayChoices : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void defaultsWithoutSettingsAndNothingWritten();
    void choicesAreKeptAcrossRuns_data();
    void choicesAreKeptAcrossRuns();
    void unknownValuesReadAsDefaults_data();
    void unknownValuesReadAsDefaults();
    void aChoiceThatCannotBeSavedHoldsAndSaysWhy_data();
    void aChoiceThatCannotBeSavedHoldsAndSaysWhy();
};

void tst_DisplayChoices::defaultsWithoutSettingsAndNothingWritten()
{
    {
        DisplayChoices choices;
        QCOMPARE(of(choices), Choices());
        QCOMPARE(choices.saveError(), QString());
        // Setting what is set, or a span that does not exist, changes
        // nothing and writes nothing.
        QSignalSpy spans(&choices, &DisplayChoices::spanChanged);
        choices.setSpan(0);
        choices.setSpan(4);
        choices.setSpan(-1);
        choices.setBitsPerSecond(false);
        choices.setKeepHistory(false);
        QCOMPARE(spans.count(), 0);
        QCOMPARE(of(choices), Choices());
    }
    QVERIFY(!QFile::exists(settingsFile()));
}

void tst_DisplayChoices::choicesAreKeptAcrossRuns_data()
{
    QTest::addColumn<Choices>("chosen");
    QTest::newRow("five minutes") << Choices{1, false, false};
    QTest::newRow("three hours, bits, kept") << Choices{3, true, true};
    QTest::newRow("thirty minutes, kept") << Choices{2, false, true};
    QTest::newRow("back to the defaults") << Choices();
}

void tst_DisplayChoices::choicesAreKeptAcrossRuns()
{
    QFETCH(Choices, chosen);
    {
        DisplayChoices first;
        first.setSpan(2);
        first.setBitsPerSecond(true);
        first.setKeepHistory(true);
        first.setSpan(chosen.span);
        first.setBitsPerSecond(chosen.bits);
        first.setKeepHistory(chosen.keep);
        QCOMPARE(of(first), chosen);
    }
    const DisplayChoices next;
    QCOMPARE(of(next), chosen);
}

void tst_DisplayChoices::unknownValuesReadAsDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("a span past the last") << "view/span" << QVariant(4);
    QTest::newRow("a span below the first") << "view/span" << QVariant(-1);
    QTest::newRow("a span that is no number") << "view/span" << QVariant("long");
    QTest::newRow("an unknown rate unit") << "view/rateUnit" << QVariant("octets");
    QTest::newRow("keeping, neither true nor false") << "history/keep" << QVariant("yes");
}

void tst_DisplayChoices::unknownValuesReadAsDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QSettings().setValue(key, value);
    const DisplayChoices choices;
    QCOMPARE(of(choices), Choices());
}

void tst_DisplayChoices::aChoiceThatCannotBeSavedHoldsAndSaysWhy_data()
{
    QTest::addColumn<UnsavableSettings::Kind>("kind");
    // The reason, %1 standing for the temporary folder and %2 for the
    // settings file; empty when the choice is saved after all.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where a folder should be")
        << UnsavableSettings::FileInThePath << "%1/blocker is not a folder";
    QTest::newRow("a folder where the file should be")
        << UnsavableSettings::FolderForTheFile << "%2 is a folder";
    QTest::newRow("a file of garbage is written anew") << UnsavableSettings::Garbage << QString();
}

void tst_DisplayChoices::aChoiceThatCannotBeSavedHoldsAndSaysWhy()
{
    QFETCH(UnsavableSettings::Kind, kind);
    QFETCH(QString, reason);

    UnsavableSettings place(kind);
    reason.replace(QStringLiteral("%1"), place.root())
        .replace(QStringLiteral("%2"), settingsFile());
    const QString error = reason.isEmpty() ? QString() : "Not saved: " + reason;
    OutputCapture err(stderr);
    QVERIFY(err.capturing());

    DisplayChoices choices;
    QSignalSpy errors(&choices, &DisplayChoices::saveErrorChanged);
    choices.setSpan(3);
    choices.setBitsPerSecond(true);
    choices.setKeepHistory(true);
    // The choices hold for this run all the same.
    QCOMPARE(of(choices), (Choices{3, true, true}));
    QCOMPARE(choices.saveError(), error);
    QCOMPARE(errors.count(), error.isEmpty() ? 0 : 1);

    // One line for the three failures of one kind, naming the file and
    // the reason.
    const QString printed = QString::fromLocal8Bit(err.text());
    if (error.isEmpty()) {
        QCOMPARE(printed, QString());
    } else {
        QCOMPARE(printed.count(QLatin1Char('\n')), 1);
        QVERIFY2(printed.contains(settingsFile()), qPrintable(printed));
        QVERIFY2(printed.trimmed().endsWith(": " + reason), qPrintable(printed));
    }

    // Once the way is clear, the next change is saved with the others and
    // the note goes.
    place.clear();
    choices.setSpan(1);
    QCOMPARE(choices.saveError(), QString());
    QCOMPARE(errors.count(), error.isEmpty() ? 0 : 2);
    const DisplayChoices next;
    QCOMPARE(of(next), (Choices{1, true, true}));
}

QTEST_GUILESS_MAIN(tst_DisplayChoices)
#include "tst_displaychoices.moc"
