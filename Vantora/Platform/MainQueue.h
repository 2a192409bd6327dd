#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <type_traits>
#include <utility>

// Posts work to the thread that owns a QObject, usually the main thread.
// The work runs later from the event loop, never inside post(); work posted
// from one thread runs in the order posted; work still queued when the
// owner is destroyed is dropped, so it never touches a dead object.
class MainQueue
{
public:
    template <typename Work> static void post(QObject* owner, Work&& work)
    {
        QMetaObject::invokeMethod(owner, Handoff<std::decay_t<Work>>(std::forward<Work>(work)),
                                  Qt::QueuedConnection);
    }

private:
    // Carries the work across threads. Qt's event queue does order the
    // posting thread's writes before the owner thread's reads, but through
    // locks inside Qt that ThreadSanitizer cannot see. The release store
    // after the work is in place, paired with an acquire load before it is
    // run or destroyed, states that ordering in the program itself.
    template <typename Work> class Handoff
    {
    public:
        explicit Handoff(Work&& work) : m_work(std::move(work)) { publish(); }
        explicit Handoff(const Work& work) : m_work(work) { publish(); }
        Handoff(Handoff&& other) noexcept(std::is_nothrow_move_constructible_v<Work>)
            : m_work(std::move(other.m_work))
        {
            publish();
        }
        Handoff(const Handoff&) = delete;
        Handoff& operator=(const Handoff&) = delete;
        Handoff& operator=(Handoff&&) = delete;
        ~Handoff() { receive(); }

        void operator()()
        {
            receive();
            m_work();
        }

    private:
        void publish() { m_published.store(true, std::memory_order_release); }
        void receive() const { (void)m_published.load(std::memory_order_acquire); }

        std::atomic<bool> m_published{false}; // first: in place before the work
        Work m_work;
    };
};
