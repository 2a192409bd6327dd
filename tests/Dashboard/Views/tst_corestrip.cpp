// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The per-processor strip with few and many processors: a scroll bar under
// it only when its columns overflow, in room of its own, and columns made
// only for the processors in view; the mouse wheel, which scrolls the page
// first and the strip sideways; the keyboard, which reaches every
// processor; and the window's default size, which takes every column where
// the screen has room for them.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "VantoraApp.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

namespace {

QList<double> loads(int processors)
{
    QList<double> out;
    for (int i = 0; i < processors; ++i)
        out.append((i * 7) % 100 + 0.5);
    return out;
}

// Turns the mouse wheel over a window. Flickable drops a turn that comes
// at the same time as the one before, so each comes 100 ms after the last.
class Wheel
{
public:
    explicit Wheel(QQuickWindow* window) : m_window(window) {}

    // A turn of `notches` (positive away from the user) at pos.
    void turn(QPointF pos, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool sideways = false)
    {
        const QPoint angle = sideways ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
        QWheelEvent event(pos, m_window->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        m_timestamp += 100;
        event.setTimestamp(m_timestamp);
        QCoreApplication::sendEvent(m_window, &event);
    }

private:
    QQuickWindow* m_window;
    ulong m_timestamp = 0;
};

// The processors' names as a screen reader finds them in the window's
// accessible tree, in the order met.
QStringList processorsHeard(QAccessibleInterface* node)
{
    QStringList out;
    if (!node)
        return out;
    if (node->role() == QAccessible::Chart &&
        node->text(QAccessible::Name).startsWith(QLatin1String("Processor ")))
        out.append(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i)
        out += processorsHeard(node->child(i));
    return out;
}

// The processors' numbers from the names heard, in order; -1 in place of
// a name that is neither "Processor N: value" (a column) nor "Processor N"
// (a stand-in).
QList<int> numbersHeard(const QStringList& names)
{
    static const QRegularExpression form(QStringLiteral("^Processor (\\d+)(: .+)?$"));
    QList<int> out;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = form.match(name);
        out.append(match.hasMatch() ? match.captured(1).toInt() : -1);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class tst_CoreStrip : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void scrollBarOnlyWhenTheColumnsOverflow_data();
    void scrollBarOnlyWhenTheColumnsOverflow();
    void wheelScrollsThePageFirst_data();
    void wheelScrollsThePageFirst();
    void wheelReachesTheLastProcessorThenTheWindow();
    void keyboardReachesEveryProcessor();
    void screenReadersReachEveryProcessor_data();
    void screenReadersReachEveryProcessor();
};

void tst_CoreStrip::scrollBarOnlyWhenTheColumnsOverflow_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<double>("graphWidth");
    QTest::newRow("4") << 4 << 1100 << false << 120.0;
    QTest::newRow("15") << 15 << 1100 << true << 120.0;
    QTest::newRow("15, 1920 wide: all, a little smaller") << 15 << 1920 << false << 116.0;
    QTest::newRow("15, 1975 wide: all") << 15 << 1975 << false << 120.0;
    QTest::newRow("64") << 64 << 1100 << true << 120.0;
    QTest::newRow("256") << 256 << 1920 << true << 120.0;
}

void tst_CoreStrip::scrollBarOnlyWhenTheColumnsOverflow()
{
    QFETCH(int, processors);
    QFETCH(int, windowWidth);
    QFETCH(bool, overflows);
    QFETCH(double, graphWidth);
    FakeMachine m;
    m.setLoads(loads(processors));
    DashboardWindow w(m.monitor.get(), QSize(windowWidth, 1000));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.setLoads(loads(processors));
    QVERIFY(m.tick());

    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    QQuickItem* bar = w.one(QStringLiteral("coreScrollBar"));
    QVERIFY(strip && bar);
    QCOMPARE(bar->isVisible(), overflows);
    // Every column when they fit, else only those in view.
    const QList<QQuickItem*> columns = w.leftToRight(QStringLiteral("coreColumn"));
    if (!overflows)
        QCOMPARE(columns.size(), processors);
    else
        QVERIFY(columns.size() < processors);
    for (QQuickItem* column : columns) {
        QCOMPARE(w.one(QStringLiteral("graph"), column)->size(), QSizeF(graphWidth, graphWidth));
        QVERIFY(w.rect(column).intersects(w.rect(strip)));
    }
    if (!overflows)
        QVERIFY(w.rect(columns.constLast()).right() <= w.rect(strip).right());
    // The bar lies under the columns, inside the strip and its box.
    const QRectF column = w.rect(columns.constFirst());
    QCOMPARE(w.rect(strip).bottom(), column.bottom() + (overflows ? bar->height() : 0.0));
    if (overflows) {
        QCOMPARE(w.rect(bar).top(), column.bottom());
        QCOMPARE(w.rect(bar).width(), strip->width());
        QVERIFY(w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("coresBox"))))
                    .contains(w.rect(bar)));
    }
    // Whatever the count, the sections keep clear of one another.
    const QRectF cores = w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("coresBox"))));
    const QRectF network =
        w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("networkBox"))));
    QVERIFY(cores.bottom() < network.top());
    // The whole page shows at a width that holds every column and, beside
    // them, their scale ("100%" at 10 pixels, 29 wide, after a gap of 6).
    QCOMPARE(w.root()->property("fullWidth").toDouble(),
             std::max(1052.0, 16 + processors * 128.0 - 4 + 8 + 35));
}

void tst_CoreStrip::wheelScrollsThePageFirst_data()
{
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("notches");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("sideways");
    QTest::addColumn<double>("stripX");
    QTest::addColumn<bool>("pageMoves");
    // 500 high, the page scrolls up and down; 1000 high, it does not.
    QTest::newRow("up and down: the page")
        << 500 << -1 << Qt::KeyboardModifiers() << false << 0.0 << true;
    QTest::newRow("with Shift: the strip, a column a notch")
        << 500 << -1 << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << 128.0 << false;
    QTest::newRow("sideways: the strip")
        << 500 << -2 << Qt::KeyboardModifiers() << true << 256.0 << false;
    QTest::newRow("up and down, page fits: the strip")
        << 1000 << -3 << Qt::KeyboardModifiers() << false << 384.0 << false;
    QTest::newRow("toward the left end: nothing moves")
        << 1000 << 1 << Qt::KeyboardModifiers() << false << 0.0 << false;
}

void tst_CoreStrip::wheelScrollsThePageFirst()
{
    QFETCH(int, windowHeight);
    QFETCH(int, notches);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, sideways);
    QFETCH(double, stripX);
    QFETCH(bool, pageMoves);
    FakeMachine m;
    m.setLoads(loads(15));
    DashboardWindow w(m.monitor.get(), QSize(1100, windowHeight));
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    QQuickItem* scroller = w.one(QStringLiteral("scroller"));
    Wheel wheel(&w.view);
    wheel.turn(w.rect(strip).center(), notches, modifiers, sideways);
    QCOMPARE(strip->property("contentX").toDouble(), stripX);
    if (pageMoves)
        QTRY_VERIFY(scroller->property("contentY").toDouble() > 0);
    else
        QCOMPARE(scroller->property("contentY").toDouble(), 0.0);
}

void tst_CoreStrip::wheelReachesTheLastProcessorThenTheWindow()
{
    // As many notches as processors reach the last one, however many.
    const int processors = 300;
    FakeMachine m;
    m.setLoads(loads(processors));
    DashboardWindow w(m.monitor.get(), QSize(1100, 500));
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    const double last = strip->property("contentWidth").toDouble() - strip->width();
    const QPointF over = w.rect(strip).center();
    Wheel wheel(&w.view);
    for (int i = 0; i < processors; ++i)
        wheel.turn(over, -1, Qt::ShiftModifier);
    QCOMPARE(strip->property("contentX").toDouble(), last);
    const QList<QQuickItem*> columns = w.leftToRight(QStringLiteral("coreColumn"));
    QVERIFY(w.text(QStringLiteral("label"), columns.constLast()).startsWith("299 - "));

    // At the end the strip stays put and lets the turn go on.
    wheel.turn(over, -1, Qt::ShiftModifier);
    QCOMPARE(strip->property("contentX").toDouble(), last);
}

void tst_CoreStrip::keyboardReachesEveryProcessor()
{
    const int processors = 200;
    FakeMachine m;
    m.setLoads(loads(processors));
    DashboardWindow w(m.monitor.get(), QSize(1100, 800));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    const QRectF view = w.rect(strip);

    // The processor whose graph has the focus, checked to be in view.
    const auto focused = [&]() -> QString {
        QQuickItem* item = w.view.activeFocusItem();
        if (!item || item->objectName() != QStringLiteral("graph"))
            return item ? item->objectName() : QStringLiteral("nothing");
        if (!view.contains(w.rect(item)))
            return QStringLiteral("out of view");
        return item->property("name").toString();
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&w.view, key, modifiers);
    };

    // Tab from before the strip enters at the first processor.
    strip->findChild<QQuickItem*>(QStringLiteral("stripEntry"))->forceActiveFocus();
    QCOMPARE(focused(), QStringLiteral("Processor 0"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Processor 1"));
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("Processor 0"));
    press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(focused(), QStringLiteral("Processor 199"));
    QCOMPARE(strip->property("contentX").toDouble(),
             strip->property("contentWidth").toDouble() - strip->width());
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("Processor 198"));
    press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(focused(), QStringLiteral("Processor 0"));
    QCOMPARE(strip->property("contentX").toDouble(), 0.0);

    // Tab steps one processor at a time, scrolling each into view.
    for (int i = 1; i < 20; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Processor 19"));

    // Past the first, Shift+Tab leaves the strip; Shift+Tab back from what
    // follows the strip enters at the last processor.
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Backtab);
    QVERIFY(!strip->isAncestorOf(w.view.activeFocusItem()));
    strip->findChild<QQuickItem*>(QStringLiteral("stripExit"))->forceActiveFocus();
    QCOMPARE(focused(), QStringLiteral("Processor 199"));
    press(Qt::Key_Tab);
    QQuickItem* after = w.view.activeFocusItem();
    QVERIFY(after && !strip->isAncestorOf(after));
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("Processor 199"));

    // With a screen reader, stepping through a processor's bars moves the
    // focus to the bar's stand-in; Tab and Shift+Tab still go on to the
    // next and the previous processor.
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Processor 2"));
    press(Qt::Key_Left);
    QVERIFY(w.view.activeFocusItem()->objectName() != QStringLiteral("graph"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Processor 3"));
    // Back on a graph whose bars were stepped through, the focus is on
    // the graph, not where the step's stand-in held it.
    press(Qt::Key_Left);
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("Processor 2"));
}

void tst_CoreStrip::screenReadersReachEveryProcessor_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("15, 1280 wide") << 15 << 1280;
    QTest::newRow("200, 1100 wide") << 200 << 1100;
}

void tst_CoreStrip::screenReadersReachEveryProcessor()
{
    QFETCH(int, processors);
    QFETCH(int, windowWidth);
    FakeMachine m;
    m.setLoads(loads(processors));
    DashboardWindow w(m.monitor.get(), QSize(windowWidth, 800));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    QVERIFY(strip);
    // With no screen reader, no stand-ins: the columns in view are all.
    QCOMPARE(w.all(QStringLiteral("coreStandIn")).size(), 0);

    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    m.setLoads(loads(processors));
    QVERIFY(m.tick());
    QList<int> every(processors);
    std::iota(every.begin(), every.end(), 0);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.view);
    const double last = strip->property("contentWidth").toDouble() - strip->width();
    QVERIFY(last > 0);
    // Every processor once wherever the strip is scrolled: at the start, in
    // the middle (a column cut at each edge) and at the end; those in view
    // as their columns, with their values.
    for (double at : {0.0, std::floor(last / 2) + 37, last}) {
        strip->setProperty("contentX", at);
        QTRY_COMPARE(numbersHeard(processorsHeard(window)), every);
        const QStringList heard = processorsHeard(window);
        for (QQuickItem* column : w.leftToRight(QStringLiteral("coreColumn"))) {
            const int number = column->property("number").toInt();
            const QString name = QStringLiteral("Processor %1: %2%")
                                     .arg(number)
                                     .arg(loads(processors)[number], 0, 'f', 2);
            QVERIFY2(heard.contains(name), qPrintable(name + " in " + heard.join('|')));
        }
    }
    // A new reading changes no stand-in's name: a screen reader would be
    // told of a change for every processor out of view, every second.
    const QStringList before = processorsHeard(window);
    QList<double> busier = loads(processors);
    for (double& load : busier)
        load = 100 - load;
    m.setLoads(busier);
    QVERIFY(m.tick());
    const QStringList after = processorsHeard(window);
    QCOMPARE(after.filter(QStringLiteral(":")).size(), before.filter(QStringLiteral(":")).size());
    QCOMPARE(after.filter(QRegularExpression(QStringLiteral("^Processor \\d+$"))),
             before.filter(QRegularExpression(QStringLiteral("^Processor \\d+$"))));
    QVERIFY(after != before);

    // A screen reader that focuses a processor out of view brings its
    // column into view, its graph focused.
    strip->setProperty("contentX", 0.0);
    QTRY_VERIFY(!w.leftToRight(QStringLiteral("coreColumn")).isEmpty());
    QQuickItem* far = nullptr;
    for (QQuickItem* standIn : w.all(QStringLiteral("coreStandIn")))
        if (standIn->property("index").toInt() == processors - 1)
            far = standIn;
    QVERIFY(far);
    QAccessibleInterface* farHeard = QAccessible::queryAccessibleInterface(far);
    QVERIFY(farHeard && farHeard->actionInterface());
    QVERIFY(farHeard->state().focusable);
    farHeard->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QQuickItem* focused = w.view.activeFocusItem();
    QVERIFY(focused && focused->objectName() == QStringLiteral("graph"));
    QCOMPARE(focused->property("name").toString(), QStringLiteral("Processor %1").arg(processors - 1));
    QVERIFY(w.rect(strip).contains(w.rect(focused)));
    QTRY_COMPARE(numbersHeard(processorsHeard(window)), every);
}

QTEST_MAIN(tst_CoreStrip)
#include "tst_corestrip.moc"
