#pragma once

#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <vector>

// A wall clock that moves only when the test says so. Timers scheduled on it
// fire, on the calling thread, as advance() carries the time past their due
// points. now() may be read from any thread; setting the time backwards
// models the user setting the clock back and fires nothing.
class FakeClock : public Clock
{
public:
    explicit FakeClock(TimePoint start = TimePoint(std::chrono::hours(24 * 365 * 50)))
        : m_now(start)
    {}

    TimePoint now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }

    void set(TimePoint t)
    {
        QMutexLocker lock(&m_mutex);
        m_now = t;
    }

    // Moves time ahead, firing every timer once per interval that passes.
    void advance(std::chrono::milliseconds by)
    {
        const TimePoint target = now() + by;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto& e : m_entries)
                if (e->active && e->due <= target && (!next || e->due < next->due))
                    next = e;
            if (!next)
                break;
            set(std::max(now(), next->due));
            next->due += next->interval;
            next->callback();
        }
        set(target);
    }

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
        entry->due = now() + interval;
        entry->callback = std::move(callback);
        m_entries.push_back(entry);
        return std::make_unique<Timer>(entry);
    }

private:
    struct Entry
    {
        std::chrono::milliseconds interval{};
        TimePoint due;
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

    mutable QMutex m_mutex;
    TimePoint m_now;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
