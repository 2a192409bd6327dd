// The per-processor strip with few and many processors: a scroll bar under
// it only when its columns overflow, in room of its own; the mouse wheel
// moving it sideways until an end, then scrolling the window; and the
// window's default size, which takes every column where the screen has
// room for them.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "VantoraApp.h"

#include <QQuickItem>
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
    void wheelMovesTheStripThenTheWindow();
};

void tst_CoreStrip::scrollBarOnlyWhenTheColumnsOverflow_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<double>("graphWidth");
    QTest::newRow("4") << 4 << 1100 << false << 120.0;
    QTest::newRow("15") << 15 << 1100 << true << 120.0;
    QTest::newRow("15, 1920 wide: all, a little smaller") << 15 << 1920 << false << 118.0;
    QTest::newRow("15, 1940 wide: all") << 15 << 1940 << false << 120.0;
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
    const QList<QQuickItem*> columns = w.leftToRight(QStringLiteral("coreColumn"));
    QCOMPARE(columns.size(), processors);
    for (QQuickItem* column : columns)
        QCOMPARE(w.one(QStringLiteral("graph"), column)->size(), QSizeF(graphWidth, graphWidth));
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
    // The whole page shows at a width that holds every column.
    QCOMPARE(w.root()->property("fullWidth").toDouble(),
             std::max(1052.0, 16 + processors * 128.0 - 4 + 8));
}

void tst_CoreStrip::wheelMovesTheStripThenTheWindow()
{
    // 15 processors in a window short enough to scroll up and down.
    FakeMachine m;
    m.setLoads(loads(15));
    DashboardWindow w(m.monitor.get(), QSize(1100, 500));
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    QQuickItem* scroller = w.one(QStringLiteral("scroller"));
    auto x = [&] { return strip->property("contentX").toDouble(); };
    auto y = [&] { return scroller->property("contentY").toDouble(); };
    const double last = strip->property("contentWidth").toDouble() - strip->width();
    QVERIFY(last > 0);
    const QPointF over = w.rect(strip).center();
    Wheel wheel(&w.view);

    // Turning the wheel toward the user moves on to the right, a column a notch.
    wheel.turn(over, -1);
    QCOMPARE(x(), 124.0);
    wheel.turn(over, -1, Qt::ShiftModifier);
    QCOMPARE(x(), 248.0);
    wheel.turn(over, 1, Qt::NoModifier, true);
    QCOMPARE(x(), 124.0);
    QCOMPARE(y(), 0.0);
    wheel.turn(over, -20);
    QCOMPARE(x(), last);

    // At the right end the wheel scrolls the window instead.
    wheel.turn(over, -1);
    QCOMPARE(x(), last);
    QTRY_VERIFY(y() > 0);
    QTRY_VERIFY(!scroller->property("moving").toBool());

    // Back to the left end, and on past it.
    const QPointF overNow = w.rect(strip).center();
    wheel.turn(overNow, 40);
    QCOMPARE(x(), 0.0);
    const double before = y();
    wheel.turn(overNow, 1);
    QCOMPARE(x(), 0.0);
    QTRY_VERIFY(y() < before);
}

QTEST_MAIN(tst_CoreStrip)
#include "tst_corestrip.moc"
