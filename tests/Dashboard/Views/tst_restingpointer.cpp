// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A graph's tooltip comes with the pointer moving over it, not with where
// the pointer rests: the window appearing under it, or placed again while
// nobody touches it, shows none until the pointer moves.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "VantoraApp.h"

#include <QEnterEvent>
#include <QQuickItem>
#include <QTest>

namespace {

// The graphs' tooltips shown, as their texts.
QStringList tipsShown(const DashboardWindow& w)
{
    QStringList shown;
    for (QQuickItem* graph : w.all(QStringLiteral("graph"))) {
        QObject* tip = graph->findChild<QObject*>(QStringLiteral("barTip"));
        if (tip && tip->property("visible").toBool())
            shown << tip->property("text").toString();
    }
    return shown;
}

} // namespace

class tst_RestingPointer : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void tipsWaitForThePointerToMove();
};

void tst_RestingPointer::tipsWaitForThePointerToMove()
{
    FakeMachine m;
    m.setLoads({0, 0});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    for (double load : {10.0, 20.0, 30.0}) {
        m.setLoads({load, load});
        QVERIFY(m.tick());
    }
    QQuickItem* cpu = w.one(QStringLiteral("graph"), w.one(QStringLiteral("cpuBox")));
    QVERIFY(cpu);
    const QPoint onCpu = cpu->mapToScene(QPointF(cpu->width() - 2, cpu->height() / 2)).toPoint();

    // The window system tells of the pointer where the window appeared
    // around it; the readings then move on and the items are drawn again.
    QEnterEvent enter(onCpu, onCpu, w.view.mapToGlobal(onCpu));
    QCoreApplication::sendEvent(&w.view, &enter);
    m.setLoads({40, 40});
    QVERIFY(m.tick());
    QVERIFY(w.settle());
    QCOMPARE(tipsShown(w), QStringList());

    // The pointer moves: its bar's tooltip shows.
    QTest::mouseMove(&w.view, onCpu);
    QTRY_COMPARE(tipsShown(w), QStringList{QStringLiteral("40.00% · now")});

    // The window placed again under the resting pointer: gone until it
    // moves once more.
    w.view.resize(w.view.width() + 20, w.view.height());
    QTRY_COMPARE(tipsShown(w), QStringList());
    m.setLoads({50, 50});
    QVERIFY(m.tick());
    QVERIFY(w.settle());
    QCOMPARE(tipsShown(w), QStringList());
    QTest::mouseMove(&w.view, onCpu + QPoint(0, 1));
    QTRY_COMPARE(tipsShown(w), QStringList{QStringLiteral("50.00% · now")});
}

QTEST_MAIN(tst_RestingPointer)
#include "tst_restingpointer.moc"
