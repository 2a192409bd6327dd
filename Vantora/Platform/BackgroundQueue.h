#pragma once

#include <QObject>
#include <QThread>

#include <functional>

// One serial, low-priority worker thread. Work items run one at a time, in
// the order posted. Destroying the queue (or calling shutdown()) waits for
// the item that is running and drops those still waiting.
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
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread; deleted after it ends
};
