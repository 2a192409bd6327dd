// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <memory>
#include <vector>

// Clocks that move only when the test says so. advance() moves the wall
// clock and the monotonic one together, as real seconds pass, and fires the
// timers scheduled on it, on the calling thread, as the time passes their
// due points. set() moves the wall clock alone, as the user, NTP or a resume
// setting the time does, and fires nothing. Both times may be read from any
// thread.
class FakeClock : public Clock
{
public:
    explicit FakeClock(TimePoint start = TimePoint(std::chrono::hours(24 * 365 * 50)))
        : m_now(start), m_steady(SteadyTimePoint(std::chrono::hours(1000)))
    {}

    TimePoint now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }

    SteadyTimePoint steadyNow() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_steady;
    }

    void set(TimePoint t)
    {
        QMutexLocker lock(&m_mutex);
        m_now = t;
    }

    // Moves both clocks ahead, firing every timer once per interval that
    // passes.
    void advance(std::chrono::milliseconds by)
    {
        const SteadyTimePoint target = steadyNow() + by;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto& e : m_entries)
                if (e->active && e->due <= target && (!next || e->due < next->due))
                    next = e;
            if (!next)
                break;
            passTo(std::max(steadyNow(), next->due));
            next->due += next->interval;
            next->callback();
        }
        passTo(target);
    }

    // Moves both clocks ahead without firing anything: time that passes
    // while no timer runs (the monitor stopped, say).
    void pass(std::chrono::milliseconds by) { passTo(steadyNow() + by); }

    int activeTimers() const
    {
        int n = 0;
        for (const auto& e : m_entries)
            n += e->active ? 1 : 0;
        return n;
    }

    std::unique_ptr<RepeatingTimer> scheduleRepeating(std::chrono::milliseconds interval,
                                                      std::function<void()> callback) override
    {
        auto entry = std::make_shared<Entry>();
        entry->interval = interval;
        entry->due = steadyNow() + interval;
        entry->callback = std::move(callback);
        m_entries.push_back(entry);
        return std::make_unique<Timer>(entry);
    }

private:
    struct Entry
    {
        std::chrono::milliseconds interval{};
        SteadyTimePoint due;
        std::function<void()> callback;
        bool active = true;
    };

    class Timer : public RepeatingTimer
    {
    public:
        explicit Timer(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
        ~Timer() override { invalidate(); }
        void invalidate() override { m_entry->active = false; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    // The wall clock moves by as much as the monotonic one.
    void passTo(SteadyTimePoint t)
    {
        QMutexLocker lock(&m_mutex);
        m_now += std::chrono::duration_cast<TimePoint::duration>(t - m_steady);
        m_steady = t;
    }

    mutable QMutex m_mutex;
    TimePoint m_now;
    SteadyTimePoint m_steady;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
