// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor's runner: a monitor samples exactly while its view is on
// screen, is never started twice, and hands over cleanly when the view is
// given another monitor; in QML it makes this machine's monitor when given
// none. The dashboard runs its monitor while its window is shown, minimised
// too: a monitor kept beside the user's work goes on gathering its history.

#include "DashboardWindow.h"
#include "FakeClock.h"
#include "FakeSystemReader.h"
#include "MonitorRig.h"
#include "MonitorRunner.h"
#include "TestSettings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// A fake clock that counts the timers asked of it: one for each start of
// the monitor on it.
class CountingClock : public FakeClock
{
public:
    std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds interval,
                                                      std::function<void()> callback) override
    {
        ++starts;
        return FakeClock::scheduleRepeating(interval, std::move(callback));
    }

    int starts = 0;
};

struct CountedMonitor
{
    std::shared_ptr<FakeSystemReader> reader = std::make_shared<FakeSystemReader>();
    std::shared_ptr<CountingClock> clock = std::make_shared<CountingClock>();
    std::unique_ptr<Vantora> monitor = std::make_unique<Vantora>(reader, clock);
};

} // namespace

class tst_MonitorRunner : public QObject
{
    Q_OBJECT

public:
    // The dashboard reads the menus' choices from a test folder.
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void runsTheMonitorExactlyWhileOnScreen_data();
    void runsTheMonitorExactlyWhileOnScreen();
    void aMonitorDestroyedWhileHeldIsLetGo();
    void destroyedOnScreenItStopsItsMonitor();
    void inQmlItRunsTheMonitorGivenOrMakesOne_data();
    void inQmlItRunsTheMonitorGivenOrMakesOne();
    void theDashboardSamplesWhileItsWindowIsShown_data();
    void theDashboardSamplesWhileItsWindowIsShown();
};

// Each step is an action and, after "->", the monitors that then sample,
// "-" for none. Actions: "show", "hide", "monitor A", "monitor B",
// "monitor none".
void tst_MonitorRunner::runsTheMonitorExactlyWhileOnScreen_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("starts on show, stops on hide, starts again")
        << QStringList{"monitor A -> -", "show -> A", "hide -> -", "show -> A"};
    QTest::newRow("shown with no monitor, it starts the one it is then given")
        << QStringList{"show -> -", "monitor A -> A"};
    QTest::newRow("a swap on screen stops the old monitor and starts the new")
        << QStringList{"monitor A -> -", "show -> A", "monitor B -> B", "monitor A -> A"};
    QTest::newRow("a swap off screen starts nothing until shown")
        << QStringList{"monitor A -> -", "monitor B -> -", "show -> B", "hide -> -"};
    QTest::newRow("the same monitor or the same visibility again starts nothing twice")
        << QStringList{"monitor A -> -", "show -> A", "monitor A -> A", "show -> A",
                       "hide -> -",      "hide -> -", "show -> A"};
    QTest::newRow("no monitor on screen stops the last one")
        << QStringList{"monitor A -> -", "show -> A", "monitor none -> -", "monitor B -> B"};
}

void tst_MonitorRunner::runsTheMonitorExactlyWhileOnScreen()
{
    QFETCH(QStringList, steps);
    CountedMonitor a, b;
    MonitorRunner runner;
    QSignalSpy monitorChanges(&runner, &MonitorRunner::monitorChanged);
    QSignalSpy screenChanges(&runner, &MonitorRunner::shownChanged);
    Vantora* expectedMonitor = nullptr;
    bool expectedOnScreen = false;
    int expectedMonitorChanges = 0;
    int expectedScreenChanges = 0;
    QString wasRunning = QStringLiteral("-");
    int startsOfA = 0;
    int startsOfB = 0;

    for (const QString& step : steps) {
        const QStringList parts = step.split(QStringLiteral(" -> "));
        QCOMPARE(parts.size(), 2);
        const QString& action = parts[0];
        if (action == QLatin1String("show") || action == QLatin1String("hide")) {
            const bool show = action == QLatin1String("show");
            expectedScreenChanges += show != expectedOnScreen ? 1 : 0;
            expectedOnScreen = show;
            runner.setShown(show);
        } else {
            Vantora* const given = action == QLatin1String("monitor A")   ? a.monitor.get()
                                   : action == QLatin1String("monitor B") ? b.monitor.get()
                                                                          : nullptr;
            expectedMonitorChanges += given != expectedMonitor ? 1 : 0;
            expectedMonitor = given;
            runner.setMonitor(given);
        }
        // A monitor that comes to run is started once, and one that goes on
        // running is not started again.
        const QString& running = parts[1];
        if (running != wasRunning) {
            startsOfA += running == QLatin1String("A") ? 1 : 0;
            startsOfB += running == QLatin1String("B") ? 1 : 0;
        }
        wasRunning = running;
        QCOMPARE(a.clock->starts, startsOfA);
        QCOMPARE(b.clock->starts, startsOfB);
        // One timer for the monitor that samples, none for the other.
        QCOMPARE(a.clock->activeTimers(), running == QLatin1String("A") ? 1 : 0);
        QCOMPARE(b.clock->activeTimers(), running == QLatin1String("B") ? 1 : 0);
        QCOMPARE(runner.monitor(), expectedMonitor);
        QCOMPARE(runner.shown(), expectedOnScreen);
        QCOMPARE(monitorChanges.count(), expectedMonitorChanges);
        QCOMPARE(screenChanges.count(), expectedScreenChanges);
    }
}

void tst_MonitorRunner::aMonitorDestroyedWhileHeldIsLetGo()
{
    MonitorRig a, b;
    MonitorRunner runner;
    runner.setMonitor(a.monitor.get());
    runner.setShown(true);
    QVERIFY(a.published(1));
    QSignalSpy monitorChanges(&runner, &MonitorRunner::monitorChanged);

    a.monitor.reset();
    QCOMPARE(runner.monitor(), nullptr);
    QCOMPARE(monitorChanges.count(), 1);

    // Nothing of the old one is touched again; the next one runs.
    runner.setShown(false);
    runner.setShown(true);
    runner.setMonitor(b.monitor.get());
    QCOMPARE(b.clock->activeTimers(), 1);
    QVERIFY(b.published(1));
}

void tst_MonitorRunner::destroyedOnScreenItStopsItsMonitor()
{
    MonitorRig a;
    auto runner = std::make_unique<MonitorRunner>();
    runner->setMonitor(a.monitor.get());
    runner->setShown(true);
    QCOMPARE(a.clock->activeTimers(), 1);

    runner.reset();
    QCOMPARE(a.clock->activeTimers(), 0);
    QVERIFY(a.published(1));
    // The monitor it ran outlives it and can run again.
    a.clock->advance(std::chrono::seconds(3));
    QVERIFY(a.start());
}

void tst_MonitorRunner::inQmlItRunsTheMonitorGivenOrMakesOne_data()
{
    QTest::addColumn<bool>("given");
    QTest::addColumn<bool>("onScreen");

    QTest::newRow("given a monitor, on screen") << true << true;
    QTest::newRow("given a monitor, off screen") << true << false;
    QTest::newRow("given none, off screen") << false << false;
}

void tst_MonitorRunner::inQmlItRunsTheMonitorGivenOrMakesOne()
{
    QFETCH(bool, given);
    QFETCH(bool, onScreen);
    CountedMonitor a;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Vantora\n"
                      "QtObject {\n"
                      "    property Vantora given\n"
                      "    property bool visible\n"
                      "    readonly property MonitorRunner runner: MonitorRunner {\n"
                      "        monitor: given\n"
                      "        shown: visible\n"
                      "    }\n"
                      "}",
                      QUrl());
    std::unique_ptr<QObject> holder(component.createWithInitialProperties(
        {{QStringLiteral("given"), QVariant::fromValue(given ? a.monitor.get() : nullptr)},
         {QStringLiteral("visible"), onScreen}}));
    QVERIFY2(holder, qPrintable(component.errorString()));
    auto* runner = holder->property("runner").value<MonitorRunner*>();
    QVERIFY(runner);

    QCOMPARE(a.clock->starts, given && onScreen ? 1 : 0);
    QCOMPARE(a.clock->activeTimers(), given && onScreen ? 1 : 0);
    if (given) {
        QCOMPARE(runner->monitor(), a.monitor.get());
        holder.reset();
        QCOMPARE(a.clock->activeTimers(), 0);
        return;
    }
    // With none given it makes this machine's, owned by what holds it, and
    // leaves it be while off screen.
    QVERIFY(runner->monitor());
    QCOMPARE(runner->monitor()->parent(), runner->parent());
    QVERIFY(runner->monitor() != a.monitor.get());
}

void tst_MonitorRunner::theDashboardSamplesWhileItsWindowIsShown_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<bool>("samples"); // whether the monitor goes on meanwhile

    QTest::newRow("hidden") << "hide" << false;
    QTest::newRow("minimised") << "minimise" << true;
    QTest::newRow("closed") << "close" << false;
}

void tst_MonitorRunner::theDashboardSamplesWhileItsWindowIsShown()
{
    QFETCH(QString, leaving);
    QFETCH(bool, samples);
    CountedMonitor a;
    DashboardWindow w(a.monitor.get());
    QVERIFY(w.root());
    QCOMPARE(a.clock->starts, 0);

    QVERIFY(w.show());
    QCOMPARE(a.clock->starts, 1);
    QCOMPARE(a.clock->activeTimers(), 1);

    if (leaving == QLatin1String("hide"))
        w.view.hide();
    else if (leaving == QLatin1String("minimise"))
        w.view.showMinimized();
    else
        w.view.close();
    if (samples) {
        QTRY_COMPARE(w.view.visibility(), QWindow::Minimized);
        QCoreApplication::processEvents();
        QCOMPARE(a.clock->activeTimers(), 1);
    } else {
        QTRY_COMPARE(a.clock->activeTimers(), 0);
    }

    w.view.showNormal();
    QTRY_COMPARE(a.clock->activeTimers(), 1);
    QCOMPARE(a.clock->starts, samples ? 1 : 2);
}

QTEST_MAIN(tst_MonitorRunner)
#include "tst_monitorrunner.moc"
