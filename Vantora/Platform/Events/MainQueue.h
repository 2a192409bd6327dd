// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include "QueuedWork.h"

#include <memory>
#include <mutex>
#include <vector>

// Runs work on the thread of an owner object, usually the main thread.
// post() may be called from any thread. The work runs later from the
// owner's event loop, never inside post(); work posted from one thread runs
// in the order posted; work still queued when the queue or its owner is
// destroyed is dropped, so it never touches a dead object. That holds too
// for an item that destroys the owner: the items behind it are dropped.
//
// Make the queue a member of its owner, on the owner's thread, and stop the
// threads that post to it before it goes.
//
// The waiting work is a list of our own under a std::mutex, and the owner's
// event loop is woken through an eventfd that it watches, so a posting
// thread never enters Qt. Qt's post-event queue would serve, but it is
// guarded by a lock inside Qt's library, which ThreadSanitizer cannot see:
// every cross-thread post showed there as a data race inside Qt.
class MainQueue
{
public:
    explicit MainQueue(QObject* owner);
    ~MainQueue();

    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    template <typename F> void post(F&& work)
    {
        if (m_wakeFd < 0)
            return;
        bool wake = false;
        {
            const std::lock_guard lock(m_waiting->mutex);
            // A list that was not empty has its wake-up on the way already.
            wake = m_waiting->items.empty();
            m_waiting->items.emplace_back(std::forward<F>(work));
        }
        if (wake)
            wakeUp();
    }

private:
    // Shared with a run in progress, which outlives the queue when one of
    // its items destroys the owner.
    struct Waiting
    {
        std::mutex mutex;
        std::vector<QueuedWork> items;
        // The room of a batch already run, for the next items to fill.
        std::vector<QueuedWork> spare;
        bool closed = false;
    };

    static void run(int wakeFd, std::shared_ptr<Waiting> waiting);
    void wakeUp() const;

    std::shared_ptr<Waiting> m_waiting = std::make_shared<Waiting>();
    int m_wakeFd = -1; // none: the process is out of descriptors; work is dropped
    // A child of the owner, so that it follows the owner to another thread.
    QPointer<QSocketNotifier> m_notifier;
};
