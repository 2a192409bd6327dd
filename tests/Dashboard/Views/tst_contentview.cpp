// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dashboard view's life on a monitor with fake readings: the monitor it
// makes when given none, sampling only while its window is shown, and that
// closing or destroying it while a pass is in flight is safe.

#include "ContentViewChecks.h"

#include <QSemaphore>

#include <thread>

using namespace ContentViewChecks;
using namespace std::chrono_literals;

class tst_ContentView : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void makesItsOwnMonitorWhenGivenNone();
    void samplesOnlyWhileTheWindowIsShown();
    void closingWhileANetworkPassIsInFlight();
    void destroyedDuringTheFirstPass();
};

void tst_ContentView::makesItsOwnMonitorWhenGivenNone()
{
    DashboardWindow w(nullptr);
    QVERIFY(w.root());
    auto* monitor = w.root()->property("monitor").value<Vantora*>();
    QVERIFY(monitor);
    QCOMPARE(monitor->parent(), w.root());
}

void tst_ContentView::samplesOnlyWhileTheWindowIsShown()
{
    FakeMachine m;
    m.setLoads({0});
    auto w = std::make_unique<DashboardWindow>(m.monitor.get());
    QCoreApplication::processEvents();
    QCOMPARE(m.clock->activeTimers(), 0);
    QCOMPARE(m.reader->readCount(), 0);

    QVERIFY(w->show());
    QCOMPARE(m.clock->activeTimers(), 1);
    QVERIFY(m.published(1));
    m.setLoads({50});
    QVERIFY(m.tick());

    w->view.close();
    QCOMPARE(m.clock->activeTimers(), 0);
    const int reads = m.reader->readCount();
    m.clock->advance(5s);
    QTest::qWait(50);
    QCOMPARE(m.reader->readCount(), reads);
    QCOMPARE(m.networkPasses.count(), 2);

    // Shown again, it draws what it has at once and samples again.
    QVERIFY(w->show());
    QCOMPARE(m.clock->activeTimers(), 1);
    QVERIFY(m.published(3));
    QCOMPARE(barCount(*w, graphIn(*w, "cpuBox")), 3);

    // A view destroyed on screen stops the monitor it was given.
    w.reset();
    QCOMPARE(m.clock->activeTimers(), 0);
}

void tst_ContentView::closingWhileANetworkPassIsInFlight()
{
    FakeMachine m;
    QSemaphore entered, gate;
    m.reader->setOnNetworkRead([&] {
        entered.release();
        gate.acquire();
    });
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(entered.tryAcquire(1, 5000));

    w.view.close();
    QCOMPARE(m.clock->activeTimers(), 0);
    gate.release();
    // The pass in flight still lands, on a view that is no longer shown.
    QVERIFY(m.published(1));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(0) + "/s");
    m.reader->setOnNetworkRead({});
}

void tst_ContentView::destroyedDuringTheFirstPass()
{
    FakeMachine m;
    QSemaphore entered, gate;
    m.reader->setOnNetworkRead([&] {
        entered.release();
        gate.acquire();
    });
    auto w = std::make_unique<DashboardWindow>(m.monitor.get());
    QVERIFY(w->show());
    QVERIFY(entered.tryAcquire(1, 5000));

    // Let the read finish only once the teardown below is under way.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        gate.release();
    });
    w.reset();
    m.monitor.reset();
    opener.join();
    QCoreApplication::processEvents();
    QCOMPARE(m.reader->networkReadCount(), 1);
    m.reader->setOnNetworkRead({});
}

QTEST_MAIN(tst_ContentView)
#include "tst_contentview.moc"
