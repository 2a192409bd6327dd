#include "BackgroundQueue.h"

#include <QMetaObject>

BackgroundQueue::BackgroundQueue() : m_context(new QObject)
{
    m_thread.setObjectName(QStringLiteral("vantora-background"));
    m_context->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

BackgroundQueue::~BackgroundQueue()
{
    shutdown();
}

void BackgroundQueue::post(std::function<void()> work)
{
    if (m_context == nullptr)
        return;
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void BackgroundQueue::shutdown()
{
    if (m_context == nullptr)
        return;
    m_thread.quit();
    m_thread.wait();
    // The thread has finished, so nothing can be running on the context;
    // deleting it also drops any work still queued on it.
    delete m_context;
    m_context = nullptr;
}
