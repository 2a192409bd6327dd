// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

MainQueue::MainQueue(QObject* owner) : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wakeFd < 0)
        return;
    m_notifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, owner);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier,
                     [fd = m_wakeFd, waiting = m_waiting] { run(fd, waiting); });
}

MainQueue::~MainQueue()
{
    std::vector<QueuedWork> dropped;
    {
        const std::lock_guard lock(m_waiting->mutex);
        m_waiting->closed = true;
        dropped.swap(m_waiting->items);
    }
    // Gone already if the owner went first.
    delete m_notifier.data();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    // The dropped items go here, outside the lock.
}

void MainQueue::wakeUp() const
{
    (void)::eventfd_write(m_wakeFd, 1);
}

void MainQueue::run(int wakeFd, std::shared_ptr<Waiting> waiting)
{
    // Take the wake-up before the items: whatever is posted after this
    // wakes the loop again, so nothing is left waiting without one.
    eventfd_t count = 0;
    (void)::eventfd_read(wakeFd, &count);

    // The items posted from now on go into the room of the batch run last.
    std::vector<QueuedWork> batch;
    {
        const std::lock_guard lock(waiting->mutex);
        batch.swap(waiting->items);
        waiting->items.swap(waiting->spare);
    }
    // Work posted while the batch runs waits for the next turn of the loop.
    for (QueuedWork& work : batch) {
        {
            const std::lock_guard lock(waiting->mutex);
            if (waiting->closed)
                return; // an item destroyed the owner; the rest go unrun
        }
        work();
    }
    // The items go here, outside the lock; their room is kept.
    batch.clear();
    const std::lock_guard lock(waiting->mutex);
    if (waiting->spare.capacity() < batch.capacity())
        waiting->spare.swap(batch);
}
