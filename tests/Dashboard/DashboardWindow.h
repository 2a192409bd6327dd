// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Vantora.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

// The dashboard view in a window of its own, drawing the given monitor; or
// another page that holds it, from `source`, whose root passes `monitor` on.
class DashboardWindow
{
public:
    explicit DashboardWindow(
        Vantora* monitor, QSize size = QSize(1100, 730),
        const QUrl& source = QUrl(QStringLiteral("qrc:/Vantora/ContentView.qml")))
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        if (monitor)
            view.setInitialProperties({{QStringLiteral("monitor"), QVariant::fromValue(monitor)}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(source);
        view.resize(size);
    }

    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    // Waits until no item of the window is waiting to be laid out: a change
    // that moves things (a new font, say) is placed in the next frame's
    // polish, not at once.
    bool settle() { return QQuickTest::qWaitForPolish(&view); }

    QQuickItem* root() const { return view.rootObject(); }

    // Deletes the popups under `root` (menus, dialogs) and lets `window`
    // draw once more: their images (a menu entry's check mark, a box's
    // arrow) have textures that Qt's software renderer frees only when the
    // images go while their window still renders.
    static void deletePopups(QObject* root, QQuickWindow* window)
    {
        for (QObject* popup : root->findChildren<QObject*>())
            if (popup->inherits("QQuickPopup"))
                popup->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->update();
        drawn.wait(1000);
    }

    // Every item under `under` (the root by default) with the given name,
    // in no particular order.
    QList<QQuickItem*> all(const QString& name, QQuickItem* under = nullptr) const
    {
        QList<QQuickItem*> found;
        collect(under ? under : root(), name, found);
        return found;
    }
    // The one item of that name under `under`; null if there is none or several.
    QQuickItem* one(const QString& name, QQuickItem* under = nullptr) const
    {
        const QList<QQuickItem*> found = all(name, under);
        return found.size() == 1 ? found.constFirst() : nullptr;
    }
    // Visible items of that name sorted left to right.
    QList<QQuickItem*> leftToRight(const QString& name, QQuickItem* under = nullptr) const
    {
        QList<QQuickItem*> found = all(name, under);
        std::sort(found.begin(), found.end(),
                  [this](QQuickItem* a, QQuickItem* b) { return rect(a).x() < rect(b).x(); });
        return found;
    }
    // An item's bounds in the root's coordinates.
    QRectF rect(const QQuickItem* item) const
    {
        return item->mapRectToItem(root(), QRectF(0, 0, item->width(), item->height()));
    }
    QString text(const QString& name, QQuickItem* under = nullptr) const
    {
        QQuickItem* item = one(name, under);
        return item ? item->property("text").toString()
                    : QStringLiteral("<no single %1>").arg(name);
    }

    QQuickView view;

private:
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
    {
        if (!item)
            return;
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            collect(child, name, found);
        }
    }
};
