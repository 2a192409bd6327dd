// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Whether the pointer has moved over an item's window since the window was
// last shown, moved or resized, or the pointer left it. Qt Quick hovers
// the items under the pointer's last known place whenever items move, and
// that place can be from before the window was placed, with nobody
// touching the pointer since: what shows only on pointing (a graph's
// tooltip) asks this too. In QML the attached property PointerWatch.moved.
class PointerWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PointerWatch is an attached property")
    QML_ATTACHED(PointerWatch)
    Q_PROPERTY(bool moved READ moved NOTIFY movedChanged)

public:
    explicit PointerWatch(QObject* attachee);

    static PointerWatch* qmlAttachedProperties(QObject* attachee)
    {
        return new PointerWatch(attachee);
    }

    bool moved() const { return m_moved; }

signals:
    void movedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    void setMoved(bool moved);

    QPointer<QQuickWindow> m_window;
    bool m_moved = false;
};
