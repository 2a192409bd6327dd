// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alerts' dialog through the keys, as a user would work it: opened from
// the window menu, a condition turned on with Space and its threshold
// moved with the arrows, both kept; a margin past the threshold refused
// and said as an alert a screen reader hears, the row keeping what it had;
// the pressures' holds in steps of 2 s within what the kernel takes, said
// under their rows; a file system added from the list; Escape gives the
// focus back.

#include "AlertWatch.h"
#include "ContentViewChecks.h"

#include <QAccessible>
#include <QDir>

using namespace ContentViewChecks;

namespace {

QVariantMap conditionOf(const AlertWatch& watch, const QString& id)
{
    for (const QVariant& c : watch.conditions())
        if (c.toMap().value(QStringLiteral("id")).toString() == id)
            return c.toMap();
    return {};
}

// The item of that name in the dialog's content: the rows are a
// Repeater's, children of their column's item alone.
QQuickItem* itemNamed(QQuickItem* under, const QString& name)
{
    if (!under)
        return nullptr;
    if (under->objectName() == name)
        return under;
    for (QQuickItem* child : under->childItems())
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    return nullptr;
}

QQuickItem* named(QObject* dialog, const QString& name)
{
    return itemNamed(dialog->property("contentItem").value<QQuickItem*>(), name);
}

} // namespace

class tst_AlertsDialog : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        ContentViewChecks::initMain();
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }

    void setByKeys()
    {
        FakeMachine m;
        m.setLoads({0});
        m.reader->setDataFileSystems(QStringList{QStringLiteral("/"), QStringLiteral("/home")});
        DashboardWindow w(m.monitor.get());
        QVERIFY(w.show());
        QVERIFY(m.published(1));
        w.view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&w.view));
        QAccessible::setActive(true);
        auto* watch = w.root()->property("alerts").value<AlertWatch*>();
        QVERIFY(watch);
        QQuickItem* focused = w.view.activeFocusItem();

        // The menu's entries, from the last: Quit, About, Alerts.
        QTest::keyClick(&w.view, Qt::Key_Menu);
        auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
        QTRY_VERIFY(isOpen(menu));
        QTest::keyClick(&w.view, Qt::Key_End);
        QTest::keyClick(&w.view, Qt::Key_Up);
        QTest::keyClick(&w.view, Qt::Key_Up);
        QTest::keyClick(&w.view, Qt::Key_Return);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = w.root()->findChild<QObject*>(QStringLiteral("alertsDialog"))));
        QTRY_VERIFY(isOpen(dialog));

        // The first row's box has the keyboard: the CPU.
        QQuickItem* cpuOn = named(dialog, QStringLiteral("alertOn:cpu"));
        QVERIFY(cpuOn);
        QTRY_VERIFY2(cpuOn->hasActiveFocus(),
                     w.view.activeFocusItem() ? w.view.activeFocusItem()->metaObject()->className()
                                              : "none");
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(cpuOn);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("CPU alert"));
        QCOMPARE(heard->role(), QAccessible::CheckBox);
        QTest::keyClick(&w.view, Qt::Key_Space);
        QTRY_VERIFY(conditionOf(*watch, QStringLiteral("cpu")).value("enabled").toBool());
        QTest::keyClick(&w.view, Qt::Key_Tab);
        QQuickItem* threshold = named(dialog, QStringLiteral("alertThreshold:cpu"));
        QTRY_VERIFY(
            threshold->hasActiveFocus() ||
            (w.view.activeFocusItem() && w.view.activeFocusItem()->parentItem() == threshold));
        QTest::keyClick(&w.view, Qt::Key_Up);
        QTRY_COMPARE(conditionOf(*watch, QStringLiteral("cpu")).value("threshold").toDouble(),
                     91.0);
        QCOMPARE(QAccessible::queryAccessibleInterface(threshold)->text(QAccessible::Name),
                 QStringLiteral("CPU above, 91 %"));

        // Hold, then the margin: typed past the threshold, refused.
        QTest::keyClick(&w.view, Qt::Key_Tab);
        QTest::keyClick(&w.view, Qt::Key_Tab);
        QQuickItem* margin = named(dialog, QStringLiteral("alertMargin:cpu"));
        QTRY_VERIFY(margin->hasActiveFocus() ||
                    (w.view.activeFocusItem() && w.view.activeFocusItem()->parentItem() == margin));
        QTest::keyClick(&w.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&w.view, Qt::Key_9);
        QTest::keyClick(&w.view, Qt::Key_5);
        QTest::keyClick(&w.view, Qt::Key_Return);
        QQuickItem* problem = named(dialog, QStringLiteral("alertProblem"));
        QTRY_COMPARE(problem->property("text").toString(),
                     QStringLiteral("Not changed: The clear margin must not be more than the "
                                    "threshold"));
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(problem);
        QCOMPARE(said->role(), QAccessible::AlertMessage);
        QCOMPARE(said->text(QAccessible::Name), problem->property("text").toString());
        QCOMPARE(conditionOf(*watch, QStringLiteral("cpu")).value("margin").toDouble(), 10.0);
        QTRY_COMPARE(margin->property("value").toInt(), 10);

        // A pressure's hold moves in whole steps of 2 s, within 2 to 10 s.
        QQuickItem* pressureHold = named(dialog, QStringLiteral("alertHold:cpu-pressure"));
        QVERIFY(pressureHold);
        pressureHold->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&w.view, Qt::Key_Up);
        QCOMPARE(pressureHold->property("value").toInt(), 10);
        QTest::keyClick(&w.view, Qt::Key_Down);
        QTRY_COMPARE(conditionOf(*watch, QStringLiteral("cpu-pressure")).value("hold").toInt(), 8);
        QVERIFY(problem->property("text").toString().isEmpty());

        // A file system from the list.
        QQuickItem* addFileSystem = named(dialog, QStringLiteral("alertAddFileSystem"));
        QQuickItem* fileSystems = named(dialog, QStringLiteral("alertFileSystems"));
        QVERIFY(addFileSystem && fileSystems);
        fileSystems->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&w.view, Qt::Key_Down);
        QTRY_COMPARE(fileSystems->property("currentText").toString(), QStringLiteral("/home"));
        QTest::keyClick(&w.view, Qt::Key_Tab);
        QTRY_VERIFY(addFileSystem->hasActiveFocus());
        QTest::keyClick(&w.view, Qt::Key_Space);
        QTRY_VERIFY(!conditionOf(*watch, QStringLiteral("filesystem:/home")).isEmpty());
        QTRY_VERIFY(named(dialog, QStringLiteral("alertOn:filesystem:/home")));

        // For a person to look at.
        QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOT_DIR));
        QVERIFY(
            w.view.grabWindow().save(QStringLiteral(VANTORA_SCREENSHOT_DIR "/alerts-dialog.png")));

        // Kept for the next run.
        {
            AlertWatch next;
            QCOMPARE(conditionOf(next, QStringLiteral("cpu")).value("threshold").toDouble(), 91.0);
            QVERIFY(conditionOf(next, QStringLiteral("cpu")).value("enabled").toBool());
            QVERIFY(!conditionOf(next, QStringLiteral("filesystem:/home")).isEmpty());
        }

        QTest::keyClick(&w.view, Qt::Key_Escape);
        QTRY_VERIFY(!isOpen(dialog));
        QTRY_VERIFY(focused ? focused->hasActiveFocus() : true);
        QAccessible::setActive(false);
        DashboardWindow::deletePopups(w.root(), &w.view);
    }
};

QTEST_MAIN(tst_AlertsDialog)
#include "tst_alertsdialog.moc"
