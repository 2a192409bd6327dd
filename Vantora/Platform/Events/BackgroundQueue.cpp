// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundQueue.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Niceness of the worker: it yields to the window and to the user's own
// programs, yet still gets its few microseconds a second on a busy machine.
constexpr int workerNiceness = 10;

} // namespace

BackgroundQueue::BackgroundQueue() : m_thread([this] { run(); }) {}

BackgroundQueue::~BackgroundQueue()
{
    shutdown();
}

void BackgroundQueue::post(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_waiting.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void BackgroundQueue::shutdown()
{
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_waiting);
        m_head = 0;
    }
    m_wake.notify_all();
    // From the worker itself (an item shutting its own queue down) there is
    // nothing to wait for: the loop ends when the item returns.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    // The dropped items go here, outside the lock, on the calling thread.
}

void BackgroundQueue::run()
{
    pthread_setname_np(pthread_self(), "vantora-bg");
    // On Linux the niceness belongs to the thread named, not to the process.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), workerNiceness);

    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_head < m_waiting.size(); });
            if (m_stopping)
                return;
            work = std::move(m_waiting[m_head++]);
            if (m_head == m_waiting.size()) {
                m_waiting.clear();
                m_head = 0;
            }
        }
        work();
    }
}
