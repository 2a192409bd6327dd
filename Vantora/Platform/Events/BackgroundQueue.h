// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One serial, low-priority worker thread. Work items run one at a time, in
// the order posted. Destroying the queue (or calling shutdown()) waits for
// the item that is running and drops those still waiting; work posted after
// that is dropped at once.
//
// The hand-off is a plain mutex and condition variable rather than a Qt
// event loop, so that every step between the posting thread and the worker
// is visible to ThreadSanitizer (Qt's own locks live in uninstrumented
// libraries).
class BackgroundQueue
{
public:
    BackgroundQueue();
    ~BackgroundQueue();

    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void post(std::function<void()> work);
    void shutdown();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // The items in the order posted, from m_head on: emptied, not freed,
    // once all have run, so that posting takes room from the heap only when
    // more wait than ever did.
    std::vector<std::function<void()>> m_waiting;
    std::size_t m_head = 0;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the members above exist
};
