// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor's end of life: destroyed with a network pass still running on
// its background thread, with updates still queued for its thread, while
// its timer runs, and many times over. What matters is what happens after:
// nothing runs on the dead object, nothing waits forever, no thread stays.
// Under AddressSanitizer a late update would show as a use after free.

#include "FakeClock.h"
#include "FakeSystemReader.h"
#include "Vantora.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Threads of this process, from the kernel's count.
int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// Readings for every section, so that a pass queues all four updates.
std::shared_ptr<FakeSystemReader> fullReader()
{
    auto reader = std::make_shared<FakeSystemReader>();
    reader->setProcessorTicks(
        std::vector{ProcessorTicks{.user = 1, .system = 1, .idle = 1, .nice = 1},
                    ProcessorTicks{.user = 2, .system = 2, .idle = 2, .nice = 2}});
    reader->setMemory(MemoryReading{1000, 10, 10, 4});
    reader->setDisk(DiskReading::sizes(1000, 100));
    reader->setNetwork({{QStringLiteral("eth0"), {10, 10}}});
    return reader;
}

// Holds the network reading on the background thread until released.
struct NetworkGate
{
    std::binary_semaphore entered{0};
    std::binary_semaphore release{0};
    std::atomic<int> returned{0};

    void install(FakeSystemReader& reader)
    {
        reader.setOnNetworkRead([this] {
            entered.release();
            release.acquire();
            ++returned;
        });
    }
};

// Waits for work on other threads without running this thread's events.
template <typename Predicate> bool waitWithoutEvents(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

class tst_Lifetime : public QObject
{
    Q_OBJECT

private slots:
    void destroyedWithANetworkPassInFlight();
    void destroyedWithUpdatesStillQueued_data();
    void destroyedWithUpdatesStillQueued();
    void destroyedWhileRunningStopsItsTimers();
    void manyMonitorsLeaveNoThreadBehind();
};

void tst_Lifetime::destroyedWithANetworkPassInFlight()
{
    auto reader = fullReader();
    auto clock = std::make_shared<FakeClock>();
    NetworkGate gate;
    gate.install(*reader);
    auto monitor = std::make_unique<Vantora>(reader, clock);
    int landed = 0;
    QObject::connect(monitor.get(), &Vantora::changed, monitor.get(), [&] { ++landed; });

    monitor->startMonitoring();
    QVERIFY(gate.entered.try_acquire_for(5s));
    // Two more ticks queue two more network passes behind the held one.
    clock->advance(2000ms);
    QCOMPARE(reader->networkReadCount(), 0);

    // The held reading goes on a moment after destruction has begun.
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        gate.release.release();
    });
    monitor.reset();
    releaser.join();

    // Destruction waited for the running pass and dropped the queued ones.
    QCOMPARE(gate.returned.load(), 1);
    QCOMPARE(reader->networkReadCount(), 1);
    // The updates queued for the dead monitor never run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(landed, 0);
    QCOMPARE(clock->activeTimers(), 0);
    QCOMPARE(reader.use_count(), 1);
}

void tst_Lifetime::destroyedWithUpdatesStillQueued_data()
{
    QTest::addColumn<int>("passes");
    QTest::addColumn<bool>("stopFirst");
    QTest::addColumn<bool>("networkDone");

    QTest::newRow("right after start") << 1 << false << false;
    QTest::newRow("after start and stop") << 1 << true << false;
    QTest::newRow("after three passes, network work already posted") << 3 << false << true;
}

void tst_Lifetime::destroyedWithUpdatesStillQueued()
{
    QFETCH(int, passes);
    QFETCH(bool, stopFirst);
    QFETCH(bool, networkDone);

    auto reader = fullReader();
    auto clock = std::make_shared<FakeClock>();
    auto monitor = std::make_unique<Vantora>(reader, clock);
    int landed = 0;
    QObject::connect(monitor.get(), &Vantora::changed, monitor.get(), [&] { ++landed; });

    monitor->startMonitoring();
    clock->advance(std::chrono::seconds(passes - 1));
    if (stopFirst)
        monitor->stopMonitoring();
    // With the event loop not yet run, every update is still queued;
    // the background network reads may or may not have run.
    if (networkDone)
        QVERIFY(waitWithoutEvents([&] { return reader->networkReadCount() == passes; }));
    QCOMPARE(landed, 0);
    monitor.reset();

    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(landed, 0);
    QVERIFY(reader->networkReadCount() <= passes);
    QCOMPARE(clock->activeTimers(), 0);
}

void tst_Lifetime::destroyedWhileRunningStopsItsTimers()
{
    auto reader = fullReader();
    auto clock = std::make_shared<FakeClock>();
    auto monitor = std::make_unique<Vantora>(reader, clock);
    QSignalSpy passes(monitor.get(), &Vantora::networkStatsChanged);
    // Two starts without a stop: two timers, both running.
    monitor->startMonitoring();
    monitor->startMonitoring();
    QTRY_COMPARE(passes.count(), 2);
    QCOMPARE(clock->activeTimers(), 2);

    monitor.reset();
    QCOMPARE(clock->activeTimers(), 0);
    const int reads = reader->readCount();
    clock->advance(10s);
    QCoreApplication::processEvents();
    QCOMPARE(reader->readCount(), reads);
}

void tst_Lifetime::manyMonitorsLeaveNoThreadBehind()
{
    auto reader = fullReader();
    auto clock = std::make_shared<FakeClock>();
    {
        // Whatever Qt sets up once per process is there before counting.
        Vantora first(reader, clock);
        first.startMonitoring();
        QSignalSpy passes(&first, &Vantora::networkStatsChanged);
        QVERIFY(passes.wait(5000));
    }
    const int threadsBefore = threadCount();
    QVERIFY(threadsBefore > 0);
    for (int i = 0; i < 100; ++i) {
        Vantora monitor(reader, clock);
        monitor.startMonitoring();
        // Every other one is left to go with work still in flight.
        if (i % 2 == 0) {
            QSignalSpy passes(&monitor, &Vantora::networkStatsChanged);
            QVERIFY(passes.wait(5000));
        }
    }
    QCoreApplication::processEvents();
    // A joined thread can still be counted for a moment: the kernel wakes
    // the joiner before it takes the thread off the count. So either count
    // may hold one on its way out; a thread left behind stays.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 5000);
    QCOMPARE(clock->activeTimers(), 0);
}

QTEST_GUILESS_MAIN(tst_Lifetime)
#include "tst_lifetime.moc"
