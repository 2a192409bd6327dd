// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the dashboard view's tests share: the set-up of their process, and
// ways of finding its items, reading its graphs and working its menus as a
// user does.

#include "AppInfo.h"
#include "Contrast.h"
#include "DashboardWindow.h"
#include "DesktopAppearance.h"
#include "DesktopContrast.h"
#include "DisplayChoices.h"
#include "FakeMachine.h"
#include "FigureLabel.h"
#include "TestSettings.h"
#include "VantoraApp.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqml.h>

#include <algorithm>

namespace ContentViewChecks {

// From a test's initMain(): the renderer the app would pick, and the
// menus' choices in a test folder, never the user's own settings.
inline void initMain()
{
    VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    TestSettings::useTestFolder();
}

inline constexpr quint64 GiB = 1024ull * 1024 * 1024;
inline const auto H = &Vantora::humanReadableBytes;

inline QStringList labels(const DashboardWindow& w)
{
    QStringList out;
    for (QQuickItem* column : w.leftToRight(QStringLiteral("coreColumn")))
        out.append(w.text(QStringLiteral("label"), column));
    return out;
}

// Where a graph draws its bars, left to right.
inline QList<QRectF> barsOf(const DashboardWindow& w, QQuickItem* graph)
{
    QQuickItem* painter = graph ? w.one(QStringLiteral("bars"), graph) : nullptr;
    return painter ? painter->property("bars").value<QList<QRectF>>() : QList<QRectF>();
}

inline int barCount(const DashboardWindow& w, QQuickItem* graph)
{
    return static_cast<int>(barsOf(w, graph).size());
}

// The graph inside a named section or wrapper.
inline QQuickItem* graphIn(const DashboardWindow& w, const char* name)
{
    QQuickItem* owner = w.one(QString::fromLatin1(name));
    return owner ? w.one(QStringLiteral("graph"), owner) : nullptr;
}

// The entries of the interface menu that are made now (those in sight),
// top to bottom.
inline QList<QQuickItem*> menuEntries(QObject* menu)
{
    QList<QQuickItem*> out;
    auto* list = menu ? menu->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!list)
        return out;
    auto* rows = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* item : rows ? rows->childItems() : QList<QQuickItem*>())
        if (item->objectName() == QLatin1String("choiceEntry") && item->isVisible())
            out.append(item);
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return out;
}

// The entries' texts, with "*" after the checked one.
inline QStringList menuTexts(QObject* menu)
{
    QStringList out;
    for (QQuickItem* entry : menuEntries(menu))
        out.append(entry->property("text").toString() +
                   (entry->property("checked").toBool() ? "*" : ""));
    return out;
}

inline QQuickItem* menuEntry(QObject* menu, const QString& text)
{
    for (QQuickItem* entry : menuEntries(menu))
        if (entry->property("text").toString() == text)
            return entry;
    return nullptr;
}

// Clicks the middle of an item as a user does: on what is drawn, and so
// after the frame that shows the latest change (a menu just opened, say).
inline void click(DashboardWindow& w, QQuickItem* item)
{
    QVERIFY(item);
    QSignalSpy drawn(&w.view, &QQuickWindow::frameSwapped);
    w.view.update();
    QVERIFY(drawn.wait(5000));
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(&w.view, centre);
    QTest::mouseClick(&w.view, Qt::LeftButton, {}, centre);
}

// Whether the keyboard is on a menu entry: the entry passes its focus on
// to the stand-in that a screen reader hears.
inline bool holdsTheKeyboard(const QQuickItem* entry)
{
    const QQuickItem* focused =
        entry && entry->window() ? entry->window()->activeFocusItem() : nullptr;
    return focused && (focused == entry || entry->isAncestorOf(focused));
}

// What a screen reader gets for the object with the keyboard focus in an
// open menu: "<menu's name> / <name> <kind>[ checked| not checked], <place>".
// Empty when the focused object is not in the accessible tree as its
// parent lists its children, or has no menu around it.
inline QString spokenMenuFocus(const QQuickWindow& view)
{
    QAccessibleInterface* focused =
        view.activeFocusItem() ? QAccessible::queryAccessibleInterface(view.activeFocusItem())
                               : nullptr;
    if (!focused || !focused->parent() || focused->parent()->indexOfChild(focused) < 0)
        return {};
    QAccessibleInterface* menu = focused->parent();
    while (menu && menu->role() != QAccessible::List)
        menu = menu->parent();
    if (!menu)
        return {};
    QString kind;
    switch (focused->role()) {
    case QAccessible::RadioButton:
        kind = QStringLiteral("radio button");
        break;
    case QAccessible::CheckBox:
        kind = QStringLiteral("check box");
        break;
    case QAccessible::MenuItem:
        kind = QStringLiteral("menu item");
        break;
    default:
        kind = QString::number(focused->role());
    }
    const QAccessible::State state = focused->state();
    const QString checked = !state.checkable ? QString()
                            : state.checked  ? QStringLiteral(" checked")
                                             : QStringLiteral(" not checked");
    return menu->text(QAccessible::Name) + " / " + focused->text(QAccessible::Name) + " " + kind +
           checked + ", " + focused->text(QAccessible::Description);
}

inline bool isOpen(QObject* menu)
{
    return menu && menu->property("opened").toBool();
}

// Opens the menu from its button unless it is open, and clicks an entry.
inline void pickFromMenu(DashboardWindow& w, QQuickItem* button, QObject* menu,
                         const QString& entry)
{
    if (!isOpen(menu)) {
        click(w, button);
        QTRY_VERIFY(isOpen(menu));
    }
    click(w, menuEntry(menu, entry));
    QTRY_VERIFY(!isOpen(menu));
}

// Every entry of a menu, choices and actions, top to bottom: a menu's own
// items, or a choice menu's rows in sight.
inline QList<QQuickItem*> allEntries(QObject* menu)
{
    QList<QQuickItem*> out;
    const int count = menu ? menu->property("count").toInt() : 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (item && item->inherits("QQuickMenuItem"))
            out.append(item);
    }
    return out.isEmpty() ? menuEntries(menu) : out;
}

// Their texts, with "*" after each checked one.
inline QStringList allTexts(QObject* menu)
{
    QStringList out;
    for (QQuickItem* entry : allEntries(menu))
        out.append(entry->property("text").toString() +
                   (entry->property("checked").toBool() ? "*" : ""));
    return out;
}

inline QQuickItem* entryOf(QObject* menu, const QString& text)
{
    for (QQuickItem* entry : allEntries(menu))
        if (entry->property("text").toString() == text)
            return entry;
    return nullptr;
}

// The ways of opening the window menu.
enum class Opening
{
    Button,
    RightClick,
    MenuKey,
    ShiftF10
};

// A host whose adapter carries a container's traffic again through a
// bridge: after two passes enp3s0 (a device) moves 1000 bytes a second
// down and 100 up, docker0 500 and 50.
inline void runHostWithContainer(FakeMachine& m, DashboardWindow& w)
{
    InterfaceCounters counters{{"enp3s0", {.physical = true}}, {"docker0", {}}};
    m.reader->setNetwork(counters);
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    counters["enp3s0"] = {.rx = 1000, .tx = 100, .physical = true};
    counters["docker0"] = {.rx = 500, .tx = 50};
    m.reader->setNetwork(counters);
    QVERIFY(m.tick());
}

// Two disks and three file systems, tall enough a window for the second
// row: after two passes nvme0n1 reads 3000 bytes a second and writes 300,
// sda reads 1000 and writes 0.
inline void runMachineWithDisks(FakeMachine& m, DashboardWindow& w)
{
    m.setDisk(512 * GiB, 212 * GiB);
    m.reader->setDataFileSystems(QStringList{"/", "/boot", "/home"});
    m.reader->setFileSystem(QStringLiteral("/home"), DiskReading::sizes(900 * GiB, 300 * GiB));
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 0, 0);
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    w.view.resize(1100, 1000);
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 3000, 300);
    m.addDiskTraffic(QStringLiteral("sda"), 1000, 0);
    QVERIFY(m.tick());
}

inline QList<double> loads(int processors)
{
    QList<double> out;
    for (int i = 0; i < processors; ++i)
        out.append((i * 7) % 100 + 0.5);
    return out;
}

} // namespace ContentViewChecks

Q_DECLARE_METATYPE(ContentViewChecks::Opening)
