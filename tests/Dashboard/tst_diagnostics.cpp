// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The troubles that last, as each layer says them: the platform's machine
// service (no secret service), the kept history (a save that fails) and the
// dashboard's settings (a choice that cannot be saved). Each is said once
// while it lasts, again after it went away where it can, and not at all
// under the logging rule that silences the program's diagnostics.

#include "FakeSecretStore.h"
#include "HistoryKeeper.h"
#include "MachineService.h"
#include "MonitorRig.h"
#include "OutputCapture.h"
#include "SettingsWriter.h"
#include "TestSettings.h"
#include "UnsavableSettings.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

enum class Source
{
    MachineService,
    HistoryKeeper,
    SettingsWriter
};

// A source with its trouble, which the test brings on and takes away.
struct Trouble
{
    std::function<void()> happen;
    std::function<void()> clear;
};

} // namespace

Q_DECLARE_METATYPE(Source)

class tst_Diagnostics : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void cleanup() { QLoggingCategory::setFilterRules({}); }
    void eachTroubleSaidOnceWhileItLasts_data();
    void eachTroubleSaidOnceWhileItLasts();
};

void tst_Diagnostics::eachTroubleSaidOnceWhileItLasts_data()
{
    QTest::addColumn<Source>("source");
    // Space-separated: "!" the trouble happens (again), "+" it goes away.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("rules");   // QT_LOGGING_RULES' syntax; empty: the defaults
    QTest::addColumn<QByteArray>("line"); // how the line starts
    QTest::addColumn<int>("said");

    const QString silenced = QStringLiteral("vantora.*=false");
    const QByteArray store = "Vantora: no secret service to keep credentials in: they are "
                             "asked for each run (";
    const QByteArray history = "Vantora history: cannot write ";
    const QByteArray settings = "vantora: the choices could not be saved in ";

    // Once a run: the credentials are asked for each run all the same.
    QTest::newRow("no secret service")
        << Source::MachineService << "! ! + !" << QString() << store << 1;
    QTest::newRow("no secret service, silenced")
        << Source::MachineService << "! !" << silenced << store << 0;
    QTest::newRow("history not written")
        << Source::HistoryKeeper << "! ! !" << QString() << history << 1;
    QTest::newRow("history not written, again after a save that worked")
        << Source::HistoryKeeper << "! ! + ! !" << QString() << history << 2;
    QTest::newRow("history not written, silenced")
        << Source::HistoryKeeper << "! + !" << silenced << history << 0;
    // Once a run for each reason, however often the user changes a choice.
    QTest::newRow("settings not saved")
        << Source::SettingsWriter << "! ! + !" << QString() << settings << 1;
    QTest::newRow("settings not saved, silenced")
        << Source::SettingsWriter << "! !" << silenced << settings << 0;
}

void tst_Diagnostics::eachTroubleSaidOnceWhileItLasts()
{
    QFETCH(Source, source);
    QFETCH(QString, events);
    QFETCH(QString, rules);
    QFETCH(QByteArray, line);
    QFETCH(int, said);
    if (!rules.isEmpty())
        QLoggingCategory::setFilterRules(rules);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    OutputCapture err(stderr);
    QVERIFY(err.capturing());

    // What each source needs, and its trouble.
    const auto secrets = std::make_shared<FakeSecretStore>();
    std::unique_ptr<MachineService> service;
    MonitorRig rig;
    std::optional<HistoryKeeper> keeper;
    std::optional<SettingsWriter> writer;
    std::optional<UnsavableSettings> place;
    const QString blocker = dir.filePath(QStringLiteral("state"));
    Trouble trouble;
    switch (source) {
    case Source::MachineService:
        service = MachineService::create(secrets);
        trouble.happen = [&] {
            secrets->available = false;
            service->keep(QStringLiteral("http://db-1:9100/metrics"),
                          {MachineCredentials::Kind::Password, QStringLiteral("ann"),
                           QStringLiteral("s3cret")});
            secrets->answer();
            QVERIFY(!service->credentialsKept());
        };
        trouble.clear = [&] { secrets->available = true; };
        break;
    case Source::HistoryKeeper:
        // A file where the history's folder should be.
        keeper.emplace(rig.monitor.get(), rig.clock, blocker + QStringLiteral("/history"),
                       MachineIdentity{"b00t", QStringLiteral("desk")});
        trouble.happen = [&] {
            QDir(blocker).removeRecursively();
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(!keeper->save());
        };
        trouble.clear = [&] {
            QVERIFY(QFile::remove(blocker));
            QVERIFY(keeper->save());
        };
        break;
    case Source::SettingsWriter:
        place.emplace(UnsavableSettings::FolderForTheFile);
        writer.emplace(QStringLiteral("the choices"));
        trouble.happen = [&] {
            // A folder where the settings file should be, the same each time.
            QFile::remove(QSettings().fileName());
            QVERIFY(QDir().mkpath(QSettings().fileName()));
            writer->write([](QSettings& s) { s.setValue(QStringLiteral("view/span"), 1); });
            QVERIFY(!writer->error().isEmpty());
        };
        trouble.clear = [&] {
            place->clear();
            writer->write([](QSettings& s) { s.setValue(QStringLiteral("view/span"), 2); });
            QCOMPARE(writer->error(), QString());
        };
        break;
    }

    for (const QString& event : events.split(u' ')) {
        (event == QLatin1String("!") ? trouble.happen : trouble.clear)();
        if (QTest::currentTestFailed())
            return;
    }
    const QByteArray text = err.text();
    QCOMPARE(text.count('\n'), said);
    for (const QByteArray& each : text.split('\n')) {
        if (!each.isEmpty())
            QVERIFY2(each.startsWith(line), each.constData());
    }
}

QTEST_GUILESS_MAIN(tst_Diagnostics)
#include "tst_diagnostics.moc"
