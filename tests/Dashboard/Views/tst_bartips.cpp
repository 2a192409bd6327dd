// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

// Where the tooltip over a graph is drawn, in the window; empty when none.
QRectF tipRect(QQuickItem* graph)
{
    QObject* tip = tipOf(graph);
    auto* background = tip ? tip->property("background").value<QQuickItem*>() : nullptr;
    return background ? QRectF(background->mapToScene(QPointF(0, 0)), background->size())
                      : QRectF();
}

int markedIndex(const DashboardWindow& w, QQuickItem* graph)
{
    return w.one(QStringLiteral("bars"), graph)->property("markedIndex").toInt();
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
    void tipStaysBesideItsBarInsideTheWindow_data();
    void tipStaysBesideItsBarInsideTheWindow();
    void theKeyboardsPickIsMarkedAndFollowsItsReading();
    void tipFollowsThePointerAcrossAWideBar();
    void aStandingHistoryTellsItsReadingsAges();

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
    QTRY_COMPARE(tipText(cpu), QStringLiteral("10.00% · 2 s ago"));
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 3));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00% · now"));
    // Over the gap between two bars it names the one on the left.
    QQuickItem* painter = w->one(QStringLiteral("bars"), cpu);
    const QRectF third = painter->property("bars").value<QList<QRectF>>().at(2);
    QTest::mouseMove(&w->view,
                     painter->mapToScene(QPointF(third.left() - 1, third.center().y())).toPoint());
    QTRY_COMPARE(tipText(cpu), QStringLiteral("10.00% · 2 s ago"));

    // The history moves on under a still pointer: the tooltip shows what
    // the bar there holds now.
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 3));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00% · now"));
    m->setLoads({90, 90});
    QVERIFY(m->tick());
    // Five narrower bars now; the pointer is over the newest.
    QTRY_COMPARE(tipText(cpu), QStringLiteral("90.00% · now"));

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
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00% · now"));
    const QString summary =
        QStringLiteral("Overall CPU Usage, last 4 readings, now 30.00%, peak 30.00%");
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
        {Qt::Key_Left, "20.00% · 1 s ago", "Overall CPU Usage, 20.00% · 1 s ago, reading 3 of 4"},
        {Qt::Key_Home, "0.00% · 3 s ago", "Overall CPU Usage, 0.00% · 3 s ago, reading 1 of 4"},
        {Qt::Key_Left, "0.00% · 3 s ago", "Overall CPU Usage, 0.00% · 3 s ago, reading 1 of 4"},
        {Qt::Key_Right, "10.00% · 2 s ago", "Overall CPU Usage, 10.00% · 2 s ago, reading 2 of 4"},
        {Qt::Key_End, "30.00% · now", "Overall CPU Usage, 30.00% · now, reading 4 of 4"},
        {Qt::Key_Right, "30.00% · now", "Overall CPU Usage, 30.00% · now, reading 4 of 4"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&w->view, step.key);
        QTRY_COMPARE(tipText(cpu), step.tip);
        QCOMPARE(description(), step.description);
        // Said as the focus moving to the bar, which screen readers speak.
        QAccessibleInterface* focused =
            QAccessible::queryAccessibleInterface(QGuiApplication::focusObject());
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), step.description);
    }

    // On to the next graph: the frame and tooltip go with the focus.
    QTest::keyClick(&w->view, Qt::Key_Tab);
    QTRY_VERIFY(memory->hasActiveFocus());
    QTRY_VERIFY(!cpu->findChild<QObject*>(QStringLiteral("barTip")));
    QVERIFY(!w->one(QStringLiteral("focusFrame"), cpu));
    QVERIFY(w->one(QStringLiteral("focusFrame"), memory));
    QCOMPARE(description(), summary);
    // Back again, the focus is on the graph itself, not where the last
    // step's stand-in held it, and read as the graph.
    QTest::keyClick(&w->view, Qt::Key_Backtab);
    QTRY_VERIFY(cpu->hasActiveFocus());
    QVERIFY(QGuiApplication::focusObject() == cpu);
    QAccessible::setActive(false);
}

void tst_BarTips::tipStaysBesideItsBarInsideTheWindow_data()
{
    QTest::addColumn<QByteArray>("graph");
    QTest::addColumn<bool>("oldest");
    QTest::addColumn<bool>("keyboard");

    for (const char* graph : {"cpuBox", "memoryBox", "diskBox", "downloadGraph", "lastCore",
                              "swapBox", "readGraph", "cpuPressureGraph"}) {
        for (const bool oldest : {true, false}) {
            for (const bool keyboard : {false, true})
                QTest::addRow("%s, %s bar, %s", graph, oldest ? "oldest" : "newest",
                              keyboard ? "keyboard" : "pointer")
                    << QByteArray(graph) << oldest << keyboard;
        }
    }
}

void tst_BarTips::tipStaysBesideItsBarInsideTheWindow()
{
    QFETCH(QByteArray, graph);
    QFETCH(bool, oldest);
    QFETCH(bool, keyboard);

    // A full history, so that the oldest bar sits at the graph's very edge.
    m->setDisk(100 * 1024 * 1024, 40 * 1024 * 1024);
    for (int pass = 0; pass < 30; ++pass) {
        m->setLoads({50, 50});
        m->addTraffic(QStringLiteral("eth0"), 1000 * (pass % 3 + 1), 0);
        m->setMemory(8ull << 30, 3ull << 30);
        m->setSwap(1ull << 30, 512ull << 20);
        m->addDiskTraffic(QStringLiteral("sda"), 4096 * (pass % 3 + 1), 4096);
        m->addPressure(5, 1, 2);
        QVERIFY(m->tick());
    }
    // The second row in view, at the page's bottom. Its rates and shares
    // come from the second pass on.
    const bool secondRow =
        graph == "swapBox" || graph == "readGraph" || graph == "cpuPressureGraph";
    if (secondRow) {
        QQuickItem* scroller = w->one(QStringLiteral("scroller"));
        scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() -
                                              scroller->height() +
                                              scroller->property("bottomMargin").toDouble());
        QVERIFY(w->settle());
    }
    QQuickItem* g = graph == "lastCore" ? w->all(QStringLiteral("coreColumn"))
                                              .constLast()
                                              ->findChild<QQuickItem*>(QStringLiteral("graph"))
                                        : graphIn(*w, graph.constData());
    QVERIFY(g);
    const auto bars = w->one(QStringLiteral("bars"), g)->property("bars").value<QList<QRectF>>();
    if (secondRow)
        QVERIFY(bars.size() >= 29);
    else
        QCOMPARE(bars.size(), 30);
    const int index = oldest ? 0 : int(bars.size()) - 1;
    if (keyboard) {
        g->forceActiveFocus();
        QTest::keyClick(&w->view, oldest ? Qt::Key_Home : Qt::Key_End);
    } else {
        // At the graph's middle height: a rate's first bar can be empty.
        QQuickItem* painter = w->one(QStringLiteral("bars"), g);
        QTest::mouseMove(
            &w->view, painter->mapToScene(QPointF(bars[index].center().x(), painter->height() / 2))
                          .toPoint());
    }
    QTRY_VERIFY(!tipRect(g).isEmpty());
    QTRY_VERIFY(tipRect(g).width() > 20); // laid out with its text
    const QRectF tip = tipRect(g);
    const qreal barX = g->mapToScene(bars[index].center()).x();

    // Inside the window, and over the bar or as near it as the window
    // lets it be: never across the graph.
    QVERIFY2(tip.left() >= 0 && tip.right() <= w->view.width(),
             qPrintable(QStringLiteral("tooltip %1-%2 in a window %3 wide")
                            .arg(tip.left())
                            .arg(tip.right())
                            .arg(w->view.width())));
    const qreal gap = barX < tip.left() ? tip.left() - barX : std::max(0.0, barX - tip.right());
    QVERIFY2(
        gap <= 12,
        qPrintable(
            QStringLiteral("bar at %1, tooltip %2-%3").arg(barX).arg(tip.left()).arg(tip.right())));
    QVERIFY(tip.bottom() <= g->mapToScene(QPointF(0, 0)).y() || tip.top() >= 0);

    // Clear of the line of figures or the label just above the graph.
    QQuickItem* above = nullptr;
    if (graph == "lastCore")
        above = w->all(QStringLiteral("coreColumn"))
                    .constLast()
                    ->findChild<QQuickItem*>(QStringLiteral("label"));
    else if (graph == "downloadGraph")
        above = w->one(QStringLiteral("downloadText"));
    else if (graph == "readGraph")
        above = w->one(QStringLiteral("text"), w->one(QStringLiteral("diskActivityBox")));
    else if (graph == "cpuPressureGraph")
        above = w->one(QStringLiteral("text"), w->one(QStringLiteral("pressureBox")));
    else
        above = w->one(QStringLiteral("text"), w->one(QString::fromLatin1(graph)));
    QVERIFY(above);
    const QRectF line = w->rect(above);
    QVERIFY2(!tip.intersects(line), qPrintable(QStringLiteral("tooltip %1-%2 over a line %3-%4")
                                                   .arg(tip.top())
                                                   .arg(tip.bottom())
                                                   .arg(line.top())
                                                   .arg(line.bottom())));
    // Nor over any box's title or line of figures, its own or the next's.
    QList<QQuickItem*> texts = w->all(QStringLiteral("text")) + w->all(QStringLiteral("title"));
    texts << w->one(QStringLiteral("downloadText")) << w->one(QStringLiteral("uploadText"));
    for (QQuickItem* text : texts) {
        const QRectF r = w->rect(text);
        // What is drawn of it: a title's text past its padding.
        const qreal left = text->property("leftPadding").toDouble();
        const qreal top = text->property("topPadding").toDouble();
        const QRectF drawn(r.x() + left, r.y() + top,
                           text->property("contentWidth").isValid()
                               ? text->property("contentWidth").toDouble()
                               : r.width() - left,
                           r.height() - top);
        QVERIFY2(!tip.intersects(drawn),
                 qPrintable(QStringLiteral("tooltip %1,%2 %3x%4 over \"%5\"")
                                .arg(tip.left())
                                .arg(tip.top())
                                .arg(tip.width())
                                .arg(tip.height())
                                .arg(text->property("text").toString())));
    }
}

void tst_BarTips::theKeyboardsPickIsMarkedAndFollowsItsReading()
{
    w->view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w->view));
    QQuickItem* cpu = graphIn(*w, "cpuBox");
    QCOMPARE(markedIndex(*w, cpu), -1);
    cpu->forceActiveFocus();
    // With the focus, the bar the tooltip shows is marked: the newest.
    QTRY_COMPARE(markedIndex(*w, cpu), 3);

    // The mark is drawn: the highlight beside the bar, the window's colour
    // just inside it, on light and dark windows.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    QTest::keyClick(&w->view, Qt::Key_Left); // 20% · 1 s ago, a bar of height 28
    QTRY_COMPARE(markedIndex(*w, cpu), 2);
    QQuickItem* painter = w->one(QStringLiteral("bars"), cpu);
    const QRectF bar = painter->property("bars").value<QList<QRectF>>().at(2);
    QTRY_VERIFY(!w->view.grabWindow().isNull());
    const QImage shot = w->view.grabWindow();
    const auto pixel = [&](QPointF at) {
        return shot.pixelColor((painter->mapToScene(at) * shot.devicePixelRatio()).toPoint());
    };
    const qreal middle = bar.bottom() - bar.height() / 2;
    QCOMPARE(pixel(QPointF(bar.left() - 1, middle)), highlight);
    QCOMPARE(pixel(QPointF(bar.right() + 1, middle)), highlight);
    QCOMPARE(pixel(QPointF(bar.center().x(), bar.top() - 1)), highlight);
    QCOMPARE(pixel(QPointF(bar.left(), middle)),
             QGuiApplication::palette().color(QPalette::Window));

    // New readings: the pick stays on its reading, which moves left and
    // grows older.
    m->setLoads({40, 40});
    QVERIFY(m->tick());
    QTRY_COMPARE(tipText(cpu), QStringLiteral("20.00% · 2 s ago"));
    QCOMPARE(markedIndex(*w, cpu), 2);
    // Until the history is full, and then it moves left.
    for (int pass = 0; pass < 25; ++pass) {
        m->setLoads({50, 50});
        QVERIFY(m->tick());
    }
    QTRY_COMPARE(tipText(cpu), QStringLiteral("20.00% · 27 s ago"));
    QCOMPARE(markedIndex(*w, cpu), 2);
    m->setLoads({60, 60});
    QVERIFY(m->tick());
    QTRY_COMPARE(markedIndex(*w, cpu), 1);
    QCOMPARE(tipText(cpu), QStringLiteral("20.00% · 28 s ago"));
    // Once it has left the graph, the oldest bar is picked.
    for (int pass = 0; pass < 3; ++pass) {
        m->setLoads({60, 60});
        QVERIFY(m->tick());
    }
    QTRY_COMPARE(markedIndex(*w, cpu), 0);
    QCOMPARE(tipText(cpu), QStringLiteral("40.00% · 29 s ago"));

    // The pointer takes over the tooltip, and the mark goes.
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 29));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("60.00% · now"));
    QCOMPARE(markedIndex(*w, cpu), -1);
}

void tst_BarTips::tipFollowsThePointerAcrossAWideBar()
{
    // Three readings of traffic: bars hundreds of pixels wide.
    QQuickItem* down = graphIn(*w, "downloadGraph");
    QQuickItem* painter = w->one(QStringLiteral("bars"), down);
    const QRectF bar = painter->property("bars").value<QList<QRectF>>().at(1);
    QVERIFY(bar.width() > 200);
    for (const qreal along : {0.1, 0.5, 0.9}) {
        const QPointF at =
            painter->mapToScene(QPointF(bar.left() + along * bar.width(), bar.center().y()));
        QTest::mouseMove(&w->view, at.toPoint());
        QTRY_VERIFY(tipRect(down).width() > 20);
        QTRY_VERIFY2(qAbs(tipRect(down).center().x() - at.x()) <= 1,
                     qPrintable(QStringLiteral("pointer at %1, tooltip %2-%3")
                                    .arg(at.x())
                                    .arg(tipRect(down).left())
                                    .arg(tipRect(down).right())));
    }
}

void tst_BarTips::aStandingHistoryTellsItsReadingsAges()
{
    // The processors go unread for three passes while the rest goes on:
    // the bars stand as they were, three seconds older.
    m->reader->setProcessorTicks(std::nullopt);
    for (int pass = 0; pass < 3; ++pass) {
        m->addTraffic(QStringLiteral("eth0"), 1000, 0);
        QVERIFY(m->tick());
    }
    QQuickItem* cpu = graphIn(*w, "cpuBox");
    QVERIFY(cpu);
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 3));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("30.00% · 3 s ago"));
    QTest::mouseMove(&w->view, barCentre(*w, cpu, 1));
    QTRY_COMPARE(tipText(cpu), QStringLiteral("10.00% · 5 s ago"));
    // Under a still pointer it grows older with the passes.
    m->addTraffic(QStringLiteral("eth0"), 1000, 0);
    QVERIFY(m->tick());
    QTRY_COMPARE(tipText(cpu), QStringLiteral("10.00% · 6 s ago"));
}

QTEST_MAIN(tst_BarTips)
#include "tst_bartips.moc"
