// A bar's exact value and age, shown on pointing at it or picking it with
// the keyboard: the tooltip follows the pointer from bar to bar and the
// history as it moves, goes with the pointer, and Tab, Left, Right, Home and
// End move through graphs and bars with a focus frame and the screen
// reader's description following. An idle graph has neither tooltip nor
// frame.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "VantoraApp.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QTest>

namespace {

QQuickItem* graphIn(const DashboardWindow& w, const char* name)
{
    QQuickItem* owner = w.one(QString::fromLatin1(name));
    return owner ? w.one(QStringLiteral("graph"), owner) : nullptr;
}

// The tooltip shown over a graph; null when there is none.
QObject* tipOf(QQuickItem* graph)
{
    QObject* tip = graph->findChild<QObject*>(QStringLiteral("barTip"));
    return tip && tip->property("visible").toBool() ? tip : nullptr;
}

QString tipText(QQuickItem* graph)
{
    QObject* tip = tipOf(graph);
    return tip ? tip->property("text").toString() : QStringLiteral("<no tooltip>");
}

// The middle of the bar at index, in the window.
QPoint barCentre(const DashboardWindow& w, QQuickItem* graph, int index)
{
    QQuickItem* painter = w.one(QStringLiteral("bars"), graph);
    const auto bars = painter->property("bars").value<QList<QRectF>>();
    return index < bars.size() ? painter->mapToScene(bars.at(index).center()).toPoint() : QPoint();
}

} // namespace

class tst_BarTips : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void init();
    void cleanup();
    void pointingShowsTheBarUnderThePointer();
    void keysStepThroughGraphsAndBars();

private:
    std::unique_ptr<FakeMachine> m;
    std::unique_ptr<DashboardWindow> w;
};

void tst_BarTips::init()
{
    // Loads of 10, 20, 30 over three passes after the first (which reads
    // no load): four bars per graph.
    m = std::make_unique<FakeMachine>();
    m->setLoads({0, 0});
    m->addTraffic(QStringLiteral("eth0"), 0, 0);
    w = std::make_unique<DashboardWindow>(m->monitor.get());
    QVERIFY(w->show());
    QVERIFY(m->published(1));
    for (double load : {10.0, 20.0, 30.0}) {
        m->setLoads({load, load});
        m->addTraffic(QStringLiteral("eth0"), 1000, 0);
        QVERIFY(m->tick());
    }
}

void tst_BarTips::cleanup()
{
    w.reset();
    m.reset();
}

void tst_BarTips::pointingShowsTheBarUnderThePointer()
{
    QQuickItem* cpu = graphIn(*w, "cpuBox");
    QVERIFY(cpu);
    for (QQuickItem* graph : w->all(QStringLiteral("graph")))
        QVERIFY(!graph->findChild<QObject*>(QStringLiteral("barTip")));

    QTest::mouseMove(&w->view, barCentre(*w, cpu, 1));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("10.00 % · 2 s ago"));
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 3));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00 % · now"));
    // Over the gap between two bars it names the one on the left.
    QQuickItem* painter = w->one(QStringLiteral("bars"), cpu);
    const QRectF third = painter->property("bars").value<QList<QRectF>>().at(2);
    QTest::mouseMove(&w->view,
                     painter->mapToScene(QPointF(third.left() - 1, third.center().y())).toPoint());
    QTRY_COMPARE(tipText(cpu), QStringLiteral("10.00 % · 2 s ago"));

    // The history moves on under a still pointer: the tooltip shows what
    // the bar there holds now.
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 3));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00 % · now"));
    m->setLoads({90, 90});
    QVERIFY(m->tick());
    // Five narrower bars now; the pointer is over the newest.
    QTRY_COMPARE(tipText(cpu), QStringLiteral("90.00 % · now"));

    // Rates read as rates.
    QQuickItem* down = graphIn(*w, "downloadGraph");
    QTest::mouseMove(&w->view, barCentre(*w, down, 0));
    const int rates = static_cast<int>(
        w->one(QStringLiteral("bars"), down)->property("bars").value<QList<QRectF>>().size());
    QTRY_COMPARE(tipText(down), Vantora::humanReadableBytes(1000) +
                                    QStringLiteral("/s download · %1 s ago").arg(rates - 1));
    QTRY_VERIFY(!cpu->findChild<QObject*>(QStringLiteral("barTip")));

    // Off every graph, nothing is left.
    QTest::mouseMove(&w->view, QPoint(w->view.width() - 2, w->view.height() - 2));
    QTRY_VERIFY(!down->findChild<QObject*>(QStringLiteral("barTip")));
}

void tst_BarTips::keysStepThroughGraphsAndBars()
{
    // A screen reader listens.
    QAccessible::setActive(true);
    w->view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w->view));
    QQuickItem* cpu = graphIn(*w, "cpuBox");
    QQuickItem* memory = graphIn(*w, "memoryBox");
    QVERIFY(!cpu->hasActiveFocus());

    // The window menu's button, above the first row, comes first.
    QTest::keyClick(&w->view, Qt::Key_Tab);
    QTRY_VERIFY(w->one(QStringLiteral("windowMenuButton"))->hasActiveFocus());
    QTest::keyClick(&w->view, Qt::Key_Tab);
    QTRY_VERIFY(cpu->hasActiveFocus());
    QQuickItem* frame = w->one(QStringLiteral("focusFrame"), cpu);
    QVERIFY(frame && frame->isVisible());
    QCOMPARE(frame->size(), cpu->size());
    QCOMPARE(frame->property("border").value<QObject*>()->property("color").value<QColor>(),
             QGuiApplication::palette().color(QPalette::Highlight));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00 % · now"));
    const QString summary =
        QStringLiteral("Overall CPU Usage, last 4 readings, now 30.00 %, peak 30.00 %");
    auto description = [&] {
        return QAccessible::queryAccessibleInterface(cpu)->text(QAccessible::Description);
    };
    QCOMPARE(description(), summary);

    struct Step
    {
        Qt::Key key;
        QString tip;
        QString description;
    };
    const QList<Step> steps{
        {Qt::Key_Left, "20.00 % · 1 s ago", "Overall CPU Usage, 20.00 % · 1 s ago, reading 3 of 4"},
        {Qt::Key_Home, "0.00 % · 3 s ago", "Overall CPU Usage, 0.00 % · 3 s ago, reading 1 of 4"},
        {Qt::Key_Left, "0.00 % · 3 s ago", "Overall CPU Usage, 0.00 % · 3 s ago, reading 1 of 4"},
        {Qt::Key_Right, "10.00 % · 2 s ago",
         "Overall CPU Usage, 10.00 % · 2 s ago, reading 2 of 4"},
        {Qt::Key_End, "30.00 % · now", "Overall CPU Usage, 30.00 % · now, reading 4 of 4"},
        {Qt::Key_Right, "30.00 % · now", "Overall CPU Usage, 30.00 % · now, reading 4 of 4"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&w->view, step.key);
        QTRY_COMPARE(tipText(cpu), step.tip);
        QCOMPARE(description(), step.description);
    }

    // On to the next graph: the frame and tooltip go with the focus.
    QTest::keyClick(&w->view, Qt::Key_Tab);
    QTRY_VERIFY(memory->hasActiveFocus());
    QTRY_VERIFY(!cpu->findChild<QObject*>(QStringLiteral("barTip")));
    QVERIFY(!w->one(QStringLiteral("focusFrame"), cpu));
    QVERIFY(w->one(QStringLiteral("focusFrame"), memory));
    QCOMPARE(description(), summary);
    QAccessible::setActive(false);
}

QTEST_MAIN(tst_BarTips)
#include "tst_bartips.moc"
