#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <memory>
#include <thread>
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
        auto posted = std::make_shared<Posted>();
        QMetaObject::invokeMethod(owner,
                                  Handoff<std::decay_t<Work>>(std::forward<Work>(work), posted),
                                  Qt::QueuedConnection);
        posted->mark();
    }

private:
    // Qt's event queue orders everything the posting thread did before the
    // owner's thread runs the work, but through locks inside Qt that
    // ThreadSanitizer cannot see. The two release/acquire pairs below state
    // that ordering in our own code: one for the work, once it is in place,
    // and one for Qt's event, once post() has handed it over. The owner's
    // thread waits for the second at most for the moment between Qt queuing
    // the event and post() returning. The posting thread itself never waits:
    // should Qt drop the event inside post(), it would wait on itself.
    class Posted
    {
    public:
        void mark()
        {
            m_done.store(true, std::memory_order_release);
            m_done.notify_all();
        }
        void wait() const
        {
            if (std::this_thread::get_id() != m_poster)
                m_done.wait(false, std::memory_order_acquire);
        }

    private:
        const std::thread::id m_poster = std::this_thread::get_id();
        std::atomic<bool> m_done{false};
    };

    template <typename Work> class Handoff
    {
    public:
        Handoff(Work&& work, std::shared_ptr<Posted> posted)
            : m_work(std::move(work)), m_posted(std::move(posted))
        {
            publish();
        }
        Handoff(const Work& work, std::shared_ptr<Posted> posted)
            : m_work(work), m_posted(std::move(posted))
        {
            publish();
        }
        Handoff(Handoff&& other) noexcept(std::is_nothrow_move_constructible_v<Work>)
            : m_work(std::move(other.m_work)), m_posted(std::move(other.m_posted))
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
        // The moved-from copies on the posting thread hold no Posted.
        void receive() const
        {
            (void)m_published.load(std::memory_order_acquire);
            if (m_posted)
                m_posted->wait();
        }

        std::atomic<bool> m_published{false}; // first: in place before the rest
        Work m_work;
        std::shared_ptr<Posted> m_posted;
    };
};
