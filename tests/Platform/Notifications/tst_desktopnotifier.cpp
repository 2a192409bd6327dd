// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Desktop notifications on a private session bus of the test's own, with
// notification_stand_in answering as the desktop's server and as the
// portal, and recording every call: what a notification carries (app name,
// icon, the default action, no sound), one replaced under its key, a
// click that reaches the window, closing, and a desktop that does not
// answer; and a session of the alert engine's notices, a figure flapping
// at its threshold each second for ten minutes reaching the desktop once.
// The stand-in's record is printed at the end of each test.

#include "AlertEngine.h"
#include "AlertNotices.h"
#include "DBusDesktopNotifier.h"
#include "FakeClock.h"
#include "OutputCapture.h"
#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_DesktopNotifier : public QObject
{
    Q_OBJECT

private slots:
    void notificationServer();
    void portal();
    void closedBeforeTheServerAnswered();
    void aFlappingFigureReachesTheDesktopOnce();
    void noServerIsSaidOnce();
    void portalWhereSandboxed();
};

void tst_DesktopNotifier::notificationServer()
{
    PrivateBus bus;
    QVERIFY(bus.start(true));
    DBusDesktopNotifier notifier(bus.connection(), DBusDesktopNotifier::Interface::Plain);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);

    notifier.show(QStringLiteral("cpu"), QStringLiteral("CPU above 50 %"),
                  QStringLiteral("62 % for 10 s"));
    notifier.show(QStringLiteral("memory"), QStringLiteral("Memory above 90 %"),
                  QStringLiteral("93 % for 10 s"));
    notifier.awaitAnswers();
    QList<QJsonObject> calls = bus.record();
    QCOMPARE(calls.size(), 2);
    const QJsonObject first = calls[0];
    QCOMPARE(first["call"].toString(), QStringLiteral("Notify"));
    QCOMPARE(first["app_name"].toString(), QStringLiteral("Vantora"));
    QCOMPARE(first["app_icon"].toString(), QStringLiteral("io.github.vantora.Vantora"));
    QCOMPARE(first["summary"].toString(), QStringLiteral("CPU above 50 %"));
    QCOMPARE(first["body"].toString(), QStringLiteral("62 % for 10 s"));
    QCOMPARE(first["replaces_id"].toInt(), 0);
    QCOMPARE(first["actions"].toArray().at(0).toString(), QStringLiteral("default"));
    QCOMPARE(first["actions"].toArray().size(), 2);
    QCOMPARE(first["hints"].toObject()["suppress-sound"], QJsonValue(true));
    QCOMPARE(first["expire_timeout"].toInt(), 0);

    // Shown again under its key: it replaces the one shown.
    notifier.show(QStringLiteral("cpu"), QStringLiteral("CPU back below 40 %"),
                  QStringLiteral("held 2 min"));
    notifier.awaitAnswers();
    calls = bus.record();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[2]["replaces_id"].toInt(), first["id"].toInt());

    // A click on the memory one names it.
    QVERIFY(bus.click(QStringLiteral("Click"), QVariant::fromValue(uint(calls[1]["id"].toInt()))));
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated[0][0].toString(), QStringLiteral("memory"));

    // Closed, it goes; closing it again asks nothing.
    notifier.close(QStringLiteral("cpu"));
    notifier.close(QStringLiteral("cpu"));
    QTRY_COMPARE(bus.record().size(), 4);
    QCOMPARE(bus.record()[3]["call"].toString(), QStringLiteral("CloseNotification"));
    QCOMPARE(bus.record()[3]["id"].toInt(), first["id"].toInt());
    // A click on a notification that is gone, or another program's, is
    // nothing of ours.
    QVERIFY(bus.click(QStringLiteral("Click"), QVariant::fromValue(uint(first["id"].toInt()))));
    QVERIFY(bus.click(QStringLiteral("Click"), QVariant::fromValue(99u)));
    notifier.show(QStringLiteral("swap"), QStringLiteral("Swap above 50 %"), QString());
    notifier.awaitAnswers();
    QCOMPARE(activated.size(), 1);
    QCOMPARE(bus.record().size(), 5);
}

void tst_DesktopNotifier::portal()
{
    PrivateBus bus;
    QVERIFY(bus.start(true));
    DBusDesktopNotifier notifier(bus.connection(), DBusDesktopNotifier::Interface::Portal);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);

    notifier.show(QStringLiteral("io-pressure"), QStringLiteral("I/O pressure above 20 %"),
                  QStringLiteral("34 % for 10 s"));
    notifier.awaitAnswers();
    const QList<QJsonObject> calls = bus.record();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0]["call"].toString(), QStringLiteral("AddNotification"));
    QCOMPARE(calls[0]["id"].toString(), QStringLiteral("io-pressure"));
    const QJsonObject notification = calls[0]["notification"].toObject();
    QCOMPARE(notification["title"].toString(), QStringLiteral("I/O pressure above 20 %"));
    QCOMPARE(notification["body"].toString(), QStringLiteral("34 % for 10 s"));
    QCOMPARE(notification["default-action"].toString(), QStringLiteral("default"));

    QVERIFY(bus.click(QStringLiteral("ClickPortal"), QStringLiteral("io-pressure")));
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated[0][0].toString(), QStringLiteral("io-pressure"));

    notifier.close(QStringLiteral("io-pressure"));
    QTRY_COMPARE(bus.record().size(), 2);
    QCOMPARE(bus.record()[1]["call"].toString(), QStringLiteral("RemoveNotification"));
    QCOMPARE(bus.record()[1]["id"].toString(), QStringLiteral("io-pressure"));
}

void tst_DesktopNotifier::closedBeforeTheServerAnswered()
{
    PrivateBus bus;
    QVERIFY(bus.start(true));
    DBusDesktopNotifier notifier(bus.connection(), DBusDesktopNotifier::Interface::Plain);
    // Shown twice and closed before either answer is in: none is left.
    notifier.show(QStringLiteral("cpu"), QStringLiteral("CPU above 50 %"), QString());
    notifier.show(QStringLiteral("cpu"), QStringLiteral("CPU above 50 %"), QStringLiteral("again"));
    notifier.close(QStringLiteral("cpu"));
    notifier.awaitAnswers();
    QTRY_COMPARE(bus.record().size(), 4);
    QStringList calls;
    QSet<int> shown, closed;
    for (const QJsonObject& call : bus.record()) {
        calls.append(call["call"].toString());
        (call["call"].toString() == QLatin1String("Notify") ? shown : closed)
            .insert(call["id"].toInt());
    }
    QCOMPARE(calls, (QStringList{"Notify", "Notify", "CloseNotification", "CloseNotification"}));
    QCOMPARE(closed, shown);
}

void tst_DesktopNotifier::aFlappingFigureReachesTheDesktopOnce()
{
    PrivateBus bus;
    QVERIFY(bus.start(true));
    DBusDesktopNotifier notifier(bus.connection(), DBusDesktopNotifier::Interface::Plain);
    AlertEngine engine;
    AlertCondition cpu = AlertCondition::defaultFor(AlertCondition::Kind::Cpu);
    cpu.threshold = 50;
    cpu.holdSeconds = 0;
    cpu.clearMargin = 0;
    cpu.enabled = true;
    AlertCondition memory = AlertCondition::defaultFor(AlertCondition::Kind::Memory);
    memory.enabled = true;
    engine.setConditions({cpu, memory});
    AlertNotices notices(engine, notifier);
    QSignalSpy wanted(&notices, &AlertNotices::windowWanted);
    FakeClock clock;
    // CPU over and under 50 % each second for ten minutes; memory past
    // 90 % for the second half, held its 10 s, and still.
    for (int s = 0; s < 600; ++s) {
        engine.feed(cpu.id(), s % 2 == 0 ? 51.0 : 49.0, clock.steadyNow());
        engine.feed(memory.id(), s < 300 ? 60.0 : 95.0, clock.steadyNow());
        notifier.awaitAnswers();
        clock.pass(std::chrono::seconds(1));
    }
    QTRY_COMPARE(bus.record().size(), 3);
    const QList<QJsonObject> calls = bus.record();
    QCOMPARE(calls[0]["call"].toString(), QStringLiteral("Notify"));
    QCOMPARE(calls[0]["summary"].toString(), QStringLiteral("CPU above 50 %"));
    QCOMPARE(calls[0]["body"].toString(), QStringLiteral("51 % for 0 s"));
    // Back under a second later, within the ten minutes: taken back.
    QCOMPARE(calls[1]["call"].toString(), QStringLiteral("CloseNotification"));
    QCOMPARE(calls[1]["id"], calls[0]["id"]);
    QCOMPARE(calls[2]["summary"].toString(), QStringLiteral("Memory above 90 %"));
    QCOMPARE(calls[2]["body"].toString(), QStringLiteral("95 % for 10 s"));

    QVERIFY(bus.click(QStringLiteral("Click"), QVariant::fromValue(uint(calls[2]["id"].toInt()))));
    QTRY_COMPARE(wanted.size(), 1);
}

void tst_DesktopNotifier::noServerIsSaidOnce()
{
    PrivateBus bus;
    QVERIFY(bus.start(false));
    DBusDesktopNotifier notifier(bus.connection(), DBusDesktopNotifier::Interface::Plain);
    OutputCapture err(stderr);
    for (int i = 0; i < 3; ++i) {
        notifier.show(QStringLiteral("cpu"), QStringLiteral("CPU above 50 %"), QString());
        notifier.awaitAnswers();
    }
    const QByteArray said = err.text();
    QCOMPARE(said.count("the desktop's notifications did not answer"), 1);
    QVERIFY2(said.contains("org.freedesktop.Notifications"), said.constData());
}

void tst_DesktopNotifier::portalWhereSandboxed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString info = dir.filePath(QStringLiteral(".flatpak-info"));
    QCOMPARE(DBusDesktopNotifier::interfaceFor(info), DBusDesktopNotifier::Interface::Plain);
    QFile file(info);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Application]\nname=io.github.vantora.Vantora\n");
    file.close();
    QCOMPARE(DBusDesktopNotifier::interfaceFor(info), DBusDesktopNotifier::Interface::Portal);
}

QTEST_GUILESS_MAIN(tst_DesktopNotifier)
#include "tst_desktopnotifier.moc"
