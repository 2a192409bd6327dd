#pragma once

#include <QMetaObject>
#include <QObject>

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
        QMetaObject::invokeMethod(owner, std::forward<Work>(work), Qt::QueuedConnection);
    }
};
