// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Apps and Services box in the window: its rows as the monitor's
// groups give them, the same items from pass to pass (so that the focus
// stays on a row as its figures change), placed after Pressure without
// widening the page, and no box for a machine without groups.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "FigureText.h"

#include <QTest>

namespace {

GroupsReading groupsAt(int pass)
{
    QList<GroupReading> list;
    const QStringList names{"Firefox", "PackageKit", "gnome-shell"};
    for (int i = 0; i < names.size(); ++i) {
        GroupReading g;
        g.key = names[i].toUtf8();
        g.kind = GroupKind::App;
        g.name = names[i];
        g.cpuMicroseconds = quint64(pass) * quint64(3 - i) * 100000;
        g.memoryBytes = quint64(i + 1) << 20;
        g.readBytes = quint64(0);
        g.writtenBytes = quint64(0);
        list.append(g);
    }
    return GroupsReading{list, true};
}

} // namespace

class tst_GroupsBox : public QObject
{
    Q_OBJECT

private slots:
    void rowsStayAsTheirFiguresChange();
    void noBoxWithoutGroups();
};

void tst_GroupsBox::rowsStayAsTheirFiguresChange()
{
    FakeMachine m;
    m.reader->setGroups(groupsAt(0), 1);
    DashboardWindow w(m.monitor.get(), QSize(1100, 1000));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.reader->setGroups(groupsAt(1), 1);
    QVERIFY(m.tick());

    QQuickItem* box = w.one(QStringLiteral("groupsBox"));
    QVERIFY(box && box->isVisible());
    QQuickItem* first = w.one(QStringLiteral("groupRow0"));
    QVERIFY(first && first->isVisible());
    QTRY_COMPARE(w.one(QStringLiteral("name"), first)->property("text").toString(),
                 QStringLiteral("Firefox"));
    QCOMPARE(w.one(QStringLiteral("cpu"), first)->property("text").toString(),
             QStringLiteral("30%"));
    // Three groups, three rows shown.
    QVERIFY(w.one(QStringLiteral("groupRow2"))->isVisible());
    QVERIFY(w.all(QStringLiteral("groupRow3")).isEmpty());

    QQuickItem* graph = w.one(QStringLiteral("graph"), first);
    graph->forceActiveFocus(Qt::TabFocusReason);
    m.reader->setGroups(groupsAt(3), 1);
    QVERIFY(m.tick());
    QCOMPARE(w.one(QStringLiteral("groupRow0")), first);
    QVERIFY(graph->hasActiveFocus());
    // Two passes' CPU in one second.
    QCOMPARE(graph->property("name").toString(), "Firefox, CPU 60%, memory " +
                                                     Vantora::humanReadableBytes(1 << 20) +
                                                     ", disk " + FigureText::rate(0));

    // After Pressure, in the second row's columns, below them when the
    // row has no room: the page is as wide as the first row.
    const QRectF pressure = w.rect(w.one(QStringLiteral("pressureBox")));
    const QRectF groups = w.rect(box);
    QVERIFY(groups.left() > pressure.right() || groups.top() > pressure.bottom());
    QCOMPARE(groups.width(), pressure.width());
}

void tst_GroupsBox::noBoxWithoutGroups()
{
    FakeMachine m(std::make_shared<FakeSystemReader>(FakeSystemReader::Sources::None));
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QVERIFY(!w.one(QStringLiteral("groupsBox"))->isVisible());
}

QTEST_MAIN(tst_GroupsBox)
#include "tst_groupsbox.moc"
