// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The hand-over of work to an owner's thread: when it runs, in what order,
// and what becomes of work whose owner is gone. Under ThreadSanitizer the
// posts from other threads show whether the hand-over is visible to it.

#include "MainQueue.h"

#include <QTest>

#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace {

// An owner with its queue as a member, as the queue expects.
struct Owner : QObject
{
    MainQueue queue{this};
};

} // namespace

class tst_MainQueue : public QObject
{
    Q_OBJECT

private slots:
    void runsLaterOnTheOwnersThread();
    void keepsTheOrderOfEachPostingThread_data();
    void keepsTheOrderOfEachPostingThread();
    void dropsWorkLeftWhenTheOwnerGoes_data();
    void dropsWorkLeftWhenTheOwnerGoes();
    void workThatDestroysTheOwnerDropsTheRest();
    void holdsWorkOfAnySize_data();
    void holdsWorkOfAnySize();
};

void tst_MainQueue::runsLaterOnTheOwnersThread()
{
    Owner owner;
    std::vector<int> ran;
    std::thread::id ranOn;
    owner.queue.post([&] {
        ran.push_back(1);
        ranOn = std::this_thread::get_id();
        // Posted from the work itself: still later, not nested in here.
        owner.queue.post([&] { ran.push_back(3); });
        ran.push_back(2);
    });
    QVERIFY(ran.empty());

    QTRY_COMPARE(ran.size(), 3u);
    QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
    QCOMPARE(ranOn, std::this_thread::get_id());
}

void tst_MainQueue::keepsTheOrderOfEachPostingThread_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("alsoFromOwner");

    QTest::newRow("one thread") << 1 << false;
    QTest::newRow("four threads") << 4 << false;
    QTest::newRow("four threads and the owner's") << 4 << true;
}

void tst_MainQueue::keepsTheOrderOfEachPostingThread()
{
    QFETCH(int, threads);
    QFETCH(bool, alsoFromOwner);
    constexpr int perThread = 2000;
    const int posters = threads + (alsoFromOwner ? 1 : 0);

    Owner owner;
    // Written by the work on the owner's thread only.
    std::vector<int> next(static_cast<std::size_t>(posters), 0);
    int outOfOrder = 0;
    int ran = 0;
    auto item = [&](int poster, int i) {
        return [&, poster, i] {
            int& expected = next[static_cast<std::size_t>(poster)];
            if (i != expected)
                ++outOfOrder;
            expected = i + 1;
            ++ran;
        };
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                owner.queue.post(item(t, i));
        });
    if (alsoFromOwner) {
        // In four runs, with the owner's event loop draining in between.
        for (int i = 0; i < perThread; ++i) {
            if (i % (perThread / 4) == 0)
                QCoreApplication::processEvents();
            owner.queue.post(item(threads, i));
        }
    }
    for (std::thread& worker : workers)
        worker.join();

    QTRY_COMPARE(ran, posters * perThread);
    QCOMPARE(outOfOrder, 0);
}

void tst_MainQueue::dropsWorkLeftWhenTheOwnerGoes_data()
{
    QTest::addColumn<bool>("fromAnotherThread");

    QTest::newRow("posted on the owner's thread") << false;
    QTest::newRow("posted from another thread") << true;
}

void tst_MainQueue::dropsWorkLeftWhenTheOwnerGoes()
{
    QFETCH(bool, fromAnotherThread);

    auto owner = std::make_unique<Owner>();
    // Held by the queued work only, so its count shows the work destroyed.
    auto token = std::make_shared<int>(0);
    auto postAll = [&] {
        for (int i = 0; i < 10; ++i)
            owner->queue.post([token] { ++*token; });
    };
    if (fromAnotherThread)
        std::thread(postAll).join();
    else
        postAll();
    QCOMPARE(token.use_count(), 11);

    owner.reset();
    QCOMPARE(token.use_count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(*token, 0);
}

void tst_MainQueue::workThatDestroysTheOwnerDropsTheRest()
{
    auto owner = std::make_unique<Owner>();
    bool laterRan = false;
    bool firstRan = false;
    owner->queue.post([&] {
        firstRan = true;
        owner.reset();
    });
    owner->queue.post([&] { laterRan = true; });

    QTRY_VERIFY(firstRan);
    // Under AddressSanitizer a run going on with the dead owner would show
    // as a use after free.
    QCoreApplication::processEvents();
    QVERIFY(!laterRan);
}

void tst_MainQueue::holdsWorkOfAnySize_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("dropped");

    QTest::newRow("small, run") << false << false;
    QTest::newRow("small, dropped") << false << true;
    QTest::newRow("larger than an item's room, run") << true << false;
    QTest::newRow("larger than an item's room, dropped") << true << true;
}

// Work is held in the queue's item when it fits and on the heap when not;
// either way, however the list grows, each piece runs once with what it
// captured, in order, and is destroyed once.
void tst_MainQueue::holdsWorkOfAnySize()
{
    QFETCH(bool, large);
    QFETCH(bool, dropped);

    auto owner = std::make_unique<Owner>();
    auto token = std::make_shared<int>(0);
    std::vector<int> ran;
    constexpr int pieces = 40;
    const auto post = [&](auto payload, int i) {
        payload.fill(static_cast<unsigned char>(i));
        owner->queue.post([&ran, token, payload, i] {
            for (unsigned char byte : payload) {
                if (byte != static_cast<unsigned char>(i))
                    return;
            }
            ran.push_back(i);
        });
    };
    for (int i = 0; i < pieces; ++i) {
        if (large)
            post(std::array<unsigned char, 2 * QueuedWork::room>{}, i);
        else
            post(std::array<unsigned char, 16>{}, i);
    }
    QCOMPARE(token.use_count(), pieces + 1);

    if (dropped) {
        owner.reset();
        QCoreApplication::processEvents();
        QVERIFY(ran.empty());
    } else {
        QTRY_COMPARE(ran.size(), std::size_t(pieces));
        for (int i = 0; i < pieces; ++i)
            QCOMPARE(ran[std::size_t(i)], i);
    }
    QCOMPARE(token.use_count(), 1);
}

QTEST_GUILESS_MAIN(tst_MainQueue)
#include "tst_mainqueue.moc"
