// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PointerWatch.h"

#include <QEvent>

PointerWatch::PointerWatch(QObject* attachee) : QObject(attachee)
{
    if (auto* item = qobject_cast<QQuickItem*>(attachee)) {
        connect(item, &QQuickItem::windowChanged, this, &PointerWatch::watch);
        watch(item->window());
    }
}

void PointerWatch::watch(QQuickWindow* window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    setMoved(false);
}

bool PointerWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        // The pointer's own moves and presses; an Enter alone comes as
        // well when the window appears or moves under a pointer at rest.
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            setMoved(true);
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Leave:
            setMoved(false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PointerWatch::setMoved(bool moved)
{
    if (moved == m_moved)
        return;
    m_moved = moved;
    emit movedChanged();
}
