// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bar graph's geometry: bar widths, gaps, heights against the scale and
// clipping, and that a new series repaints the same item instead of making
// new ones.

#include "BarPainter.h"
#include "VantoraApp.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRectF>
#include <QSignalSpy>
#include <QTest>
#include <QtNumeric>

#include <algorithm>
#include <memory>

namespace {

using Rects = QList<QRectF>;

// The item that paints the graph's bars.
QQuickItem* painterOf(QQuickItem* graph)
{
    // Looks through direct children only, so the painter has to sit right under the graph's root;
    // null when no child carries that object name.
    for (QQuickItem* child : graph->childItems())
        if (child->objectName() == QLatin1String("bars"))
            return child;
    return nullptr;
}

// Where the graph draws its bars, in its own coordinates.
Rects barsOf(QQuickItem* graph)
{
    QQuickItem* painter = painterOf(graph);
    if (!painter)
        return {};
    // The painter's rectangles are in its own coordinates, so each is mapped into the graph's
    // before it is compared. No event loop runs in between: the bars must be up to date as soon as
    // a property has been set.
    Rects out;
    for (const QRectF& bar : painter->property("bars").value<Rects>())
        out.append(painter->mapRectToItem(graph, bar));
    return out;
}

// Builds n equal bars from x = 0 with one pixel between neighbours: row(30, 10, 20, 20) puts the
// last at 29 * 11 = 319, so it ends at 329.
Rects row(int n, double width, double y, double height)
{
    Rects out;
    for (int i = 0; i < n; ++i)
        out.append(QRectF(i * (width + 1), y, width, height));
    return out;
}

} // namespace

// Most tests build a graph from inline QML without a window and read the painter's rectangles back
// as a property; the pixel test alone opens a view, and the series test calls the painter's static
// function directly.
class tst_BarGraph : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object, so the renderer is chosen
    // before any window can exist. It has to stay public and static for that call.
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void init();
    void cleanup();
    void geometry_data();
    void geometry();
    void newSeriesRepaintsTheSameItem();
    void barsThatDoNotMoveAreNotAnnounced();
    void drawsOpaqueWithTheBackColourInItsCorners();
    void tellsANewReadingFromAnotherSeries_data();
    void tellsANewReadingFromAnotherSeries();

private:
    std::unique_ptr<QQuickItem> makeGraph(const QList<double>& samples, const QVariant& fixedMax,
                                          QSizeF size);

    // Must outlive the items made from it: tests hold their graphs in locals, which are gone by
    // the time cleanup() resets the engine.
    std::unique_ptr<QQmlEngine> m_engine;
};

void tst_BarGraph::init()
{
    // A fresh engine for each test function and each data row, so no QML state carries over. The
    // import path lets "import Vantora" resolve from the resources.
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
}

void tst_BarGraph::cleanup()
{
    m_engine.reset();
}

// The caller owns the graph, which has neither parent nor window. Null comes back, with the errors
// logged, when the QML fails to load or its root is no QQuickItem, so callers check before use.
std::unique_ptr<QQuickItem> tst_BarGraph::makeGraph(const QList<double>& samples,
                                                    const QVariant& fixedMax, QSizeF size)
{
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport Vantora\nBarGraph { color: \"red\" }", QUrl());
    std::unique_ptr<QQuickItem> graph(qobject_cast<QQuickItem*>(component.create()));
    if (!graph) {
        qWarning() << component.errors();
        return graph;
    }
    // An invalid fixedMax leaves the property untouched, which is how a test asks for scaling to
    // the largest value. The samples go in last, with size and maximum already in place.
    graph->setSize(size);
    if (fixedMax.isValid())
        graph->setProperty("fixedMax", fixedMax);
    graph->setProperty("samples", QVariant::fromValue(samples));
    return graph;
}

void tst_BarGraph::geometry_data()
{
    QTest::addColumn<QList<double>>("samples");
    QTest::addColumn<QVariant>("fixedMax"); // invalid: none
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<Rects>("expected");

    const QVariant none;
    // 30 bars of 10 and 29 gaps of 1 make 329; 50 of 100 is half of 40, so each bar is 20 high and
    // starts at y = 20.
    QTest::newRow("30 values across 329: 10 wide, 1 apart, ending at 329")
        << QList<double>(30, 50.0) << QVariant(100) << QSizeF(329, 40) << row(30, 10, 20, 20);
    QTest::newRow("half the fixed maximum is half the height")
        << QList<double>{50} << QVariant(100) << QSizeF(10, 40) << Rects{{0, 20, 10, 20}};
    QTest::newRow("one value fills the width")
        << QList<double>{3} << none << QSizeF(200, 50) << Rects{{0, 0, 200, 50}};
    // The largest value, 8, takes the full 40, so 2 gets 10 and 4 gets 20.
    QTest::newRow("no maximum scales to the largest value")
        << QList<double>{2, 4, 8} << none << QSizeF(32, 40)
        << Rects{{0, 30, 10, 10}, {11, 20, 10, 20}, {22, 0, 10, 40}};
    // With a largest value of 0 there is nothing to divide by: the bars keep their places with
    // height 0 at the bottom edge, y = 30.
    QTest::newRow("no maximum and all zero: flat")
        << QList<double>{0, 0} << none << QSizeF(21, 30) << row(2, 10, 30, 0);
    // A 0 is a valid QVariant and so differs from none, which would have scaled these values to
    // 100.
    QTest::newRow("fixed maximum 0: flat whatever the values")
        << QList<double>{50, 100} << QVariant(0) << QSizeF(21, 30) << row(2, 10, 30, 0);
    // 150 of 100 is 60 pixels in a graph 40 high, so the top lies at -20; the rectangle itself is
    // not cut.
    QTest::newRow("above the maximum reaches past the top")
        << QList<double>{150} << QVariant(100) << QSizeF(10, 40) << Rects{{0, -20, 10, 60}};
    // A gap still takes its slot, so later bars keep their index and x; the 4 alone sets the
    // scale.
    QTest::newRow("gaps, a share's (NaN) and a rate's (-infinity): no bar, no scale")
        << QList<double>{qQNaN(), -qInf(), 4} << none << QSizeF(32, 40)
        << Rects{{0, 40, 10, 0}, {11, 40, 10, 0}, {22, 0, 10, 40}};
    QTest::newRow("no values: no bars") << QList<double>() << none << QSizeF(100, 40) << Rects();
    // Three bars and two gaps leave 98 / 3 = 32.67 each, so the starts 0, 33.67 and 67.33 round to
    // 0, 34 and 67. Each bar ends a pixel before the next start, the last at 100, hence widths of
    // 33, 32 and 33.
    QTest::newRow("fractional widths snap with 1-pixel gaps")
        << QList<double>{1, 1, 1} << QVariant(1) << QSizeF(100, 10)
        << Rects{{0, 0, 33, 10}, {34, 0, 32, 10}, {67, 0, 33, 10}};
}

void tst_BarGraph::geometry()
{
    QFETCH(QList<double>, samples);
    QFETCH(QVariant, fixedMax);
    QFETCH(QSizeF, size);
    QFETCH(Rects, expected);

    const auto graph = makeGraph(samples, fixedMax, size);
    QVERIFY(graph);
    QCOMPARE(barsOf(graph.get()), expected);
    // Whatever reaches past the top is cut off there.
    QVERIFY(graph->clip());
}

void tst_BarGraph::newSeriesRepaintsTheSameItem()
{
    const auto graph = makeGraph(QList<double>(30, 10.0), QVariant(100), QSizeF(329, 100));
    QVERIFY(graph);
    const QList<QQuickItem*> items = graph->childItems();
    // A QPointer turns null if the painter is deleted, which the list of plain addresses could
    // miss if a new item reused the memory.
    const QPointer<QQuickItem> painter = painterOf(graph.get());
    QVERIFY(painter);
    QCOMPARE(painter->size(), graph->size());
    const Rects before = barsOf(graph.get());
    QCOMPARE(before.size(), 30);

    QList<double> shifted(30, 10.0);
    shifted.last() = 80.0;
    graph->setProperty("samples", QVariant::fromValue(shifted));
    const Rects after = barsOf(graph.get());
    QCOMPARE(after.mid(0, 29), before.mid(0, 29));
    // 80 of 100 in a graph 100 high: 80 pixels tall from y = 20, in the thirtieth slot at 29 * 11
    // = 319.
    QCOMPARE(after.last(), QRectF(319, 20, 10, 80));

    // Longer and shorter series change the bars, never the items.
    graph->setProperty("samples", QVariant::fromValue(QList<double>(31, 10.0)));
    QCOMPARE(barsOf(graph.get()).size(), 31);
    graph->setProperty("samples", QVariant::fromValue(QList<double>(5, 10.0)));
    QCOMPARE(barsOf(graph.get()).size(), 5);
    QCOMPARE(graph->childItems(), items);
    QVERIFY(painter);

    // The bars follow the graph's size.
    graph->setSize(QSizeF(54, 50));
    // 54 less 4 gaps gives five bars of 10, and 10 of 100 in a height of 50 is 5 pixels, from y =
    // 45.
    QCOMPARE(barsOf(graph.get()), row(5, 10, 45, 5));
}

void tst_BarGraph::barsThatDoNotMoveAreNotAnnounced()
{
    // Memory and disk move by less than a pixel most seconds: such a series
    // must leave the drawn bars, and so the window, alone.
    const auto graph = makeGraph({40, 60}, QVariant(100), QSizeF(21, 40));
    QVERIFY(graph);
    QQuickItem* painter = painterOf(graph.get());
    QVERIFY(painter);
    // Connected after the first series, so only later changes count.
    QSignalSpy moved(painter, SIGNAL(barsChanged()));
    graph->setProperty("samples", QVariant::fromValue(QList<double>{40.2, 59.9}));
    // At 0.4 pixels a unit, 40.2 comes to 16.08 and 59.9 to 23.96, the same whole pixels as the 16
    // and 24 before.
    QCOMPARE(moved.count(), 0);
    graph->setProperty("samples", QVariant::fromValue(QList<double>{40.2, 70}));
    QCOMPARE(moved.count(), 1);
    // 70 * 0.4 = 28, so the top moves to 40 - 28 = 12.
    QCOMPARE(barsOf(graph.get()).last(), QRectF(11, 12, 10, 28));
}

void tst_BarGraph::drawsOpaqueWithTheBackColourInItsCorners()
{
    // The graph paints every pixel of its rectangle itself: the colour
    // behind it in the corners outside the rounded outline, the ground as
    // it shows over that colour, and the bars.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setColor(Qt::blue); // what the graph must cover, corners included
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Vantora\n"
                      "BarPainter { width: 40; height: 30; color: \"#ff0000\"; "
                      "trackColor: Qt.rgba(0, 0, 0, 0.2); backColor: \"#ffffff\"; "
                      "fixedMax: 100 }",
                      QUrl());
    // Setting the parent item places the graph in the scene but hands over no ownership; declared
    // after the view, it is destroyed before it.
    std::unique_ptr<QQuickItem> graph(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(graph, qPrintable(component.errorString()));
    graph->setParentItem(view.contentItem());
    graph->setProperty("samples", QVariant::fromValue(QList<double>{0, 100}));
    view.resize(40, 30);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    // Holds only at a device pixel ratio of 1, which lets the positions below be read as the
    // item's own coordinates.
    QCOMPARE(image.size(), QSize(40, 30));

    QCOMPARE(QColor(image.pixel(0, 0)), QColor("#ffffff"));       // corner, top left
    QCOMPARE(QColor(image.pixel(39, 29)), QColor("#ffffff"));     // corner, bottom right
    // Black at 0.2 over white leaves 255 * 0.8 = 204. This pixel lies in the slot of the value 0,
    // whose bar has no height.
    QCOMPARE(QColor(image.pixel(5, 10)), QColor(204, 204, 204));  // the ground over white
    QCOMPARE(QColor(image.pixel(30, 10)), QColor("#ff0000"));     // the full bar
    QCOMPARE(QColor(image.pixel(20, 10)), QColor(204, 204, 204)); // the gap
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) != qRgb(0, 0, 255),
                     qPrintable(QStringLiteral("the window shows at %1, %2").arg(x).arg(y)));
}

// True only when exactly one reading was added at the end and the older ones still match, either
// in full or with the oldest dropped.
void tst_BarGraph::tellsANewReadingFromAnotherSeries_data()
{
    // The keyboard's pick moves with its reading only on a new reading.
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<QList<double>>("after");
    QTest::addColumn<bool>("movedOn");
    QTest::newRow("the first reading") << QList<double>{} << QList<double>{5} << true;
    QTest::newRow("one more, still growing")
        << QList<double>{1, 2} << QList<double>{1, 2, 3} << true;
    QTest::newRow("full: the oldest dropped")
        << QList<double>{1, 2, 3} << QList<double>{2, 3, 4} << true;
    // Another choice of interfaces sums the same readings anew.
    QTest::newRow("the same length, other values")
        << QList<double>{1, 2, 3} << QList<double>{4, 5, 6} << false;
    // The older value matches, but a growth of two is not a single step.
    QTest::newRow("two more at once") << QList<double>{1} << QList<double>{1, 2, 3} << false;
    QTest::newRow("shorter") << QList<double>{1, 2, 3} << QList<double>{3} << false;
    // Grown by one, yet the first value differs, so the length alone cannot decide.
    QTest::newRow("the older values changed")
        << QList<double>{1, 2} << QList<double>{9, 2, 3} << false;
}

void tst_BarGraph::tellsANewReadingFromAnotherSeries()
{
    QFETCH(QList<double>, before);
    QFETCH(QList<double>, after);
    QFETCH(bool, movedOn);
    QCOMPARE(BarPainter::movedOnByOne(before, after), movedOn);
}

QTEST_MAIN(tst_BarGraph)
#include "tst_bargraph.moc"
