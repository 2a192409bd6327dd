// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeClock.h"
#include "FakeSystemReader.h"
#include "Vantora.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>

// A monitor on fake readings and a fake clock, with the means to run its
// passes one by one.
struct MonitorRig
{
    MonitorRig() = default;
    // On a reader of the test's own making.
    explicit MonitorRig(std::shared_ptr<FakeSystemReader> fake) : reader(std::move(fake)) {}

    std::shared_ptr<FakeSystemReader> reader = std::make_shared<FakeSystemReader>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<Vantora> monitor = std::make_unique<Vantora>(reader, clock);
    QSignalSpy networkPasses{monitor.get(), &Vantora::networkStatsChanged};

    // Waits until the given number of passes has been published in full:
    // the network update is the last of a pass to land.
    bool published(int passes)
    {
        return QTest::qWaitFor([&] { return networkPasses.count() >= passes; }, 5000) &&
               networkPasses.count() == passes;
    }
    bool start()
    {
        monitor->startMonitoring();
        return published(static_cast<int>(networkPasses.count()) + 1);
    }
    // One more timer tick, one second later.
    bool tick()
    {
        const int before = static_cast<int>(networkPasses.count());
        clock->advance(std::chrono::milliseconds(1000));
        return published(before + 1);
    }
    // One more timer tick, one second later, on a pass whose network
    // reading publishes nothing (counters no newer than the last ones):
    // waits until the background thread has taken that reading, so that
    // counters set after it are the next pass's. For a reader that reads
    // every interface at each pass (no reading in part). The pass's other
    // readings land before it returns.
    bool tickUnpublished()
    {
        const int reads = reader->networkReadCount();
        clock->advance(std::chrono::milliseconds(1000));
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return reader->networkReadCount() > reads; }, 5000) &&
               reader->networkReadCount() == reads + 1;
    }
    // One pass after the wall clock was set to t, which may lie behind the
    // last pass, with no time passing on the monotonic clock: timers would
    // not fire there, so stop, set the time and start again.
    bool passAt(Clock::TimePoint t)
    {
        monitor->stopMonitoring();
        clock->set(t);
        return start();
    }
    // One pass after the given time has passed with no timer running.
    bool passAfter(std::chrono::milliseconds elapsed)
    {
        monitor->stopMonitoring();
        clock->pass(elapsed);
        return start();
    }
};
