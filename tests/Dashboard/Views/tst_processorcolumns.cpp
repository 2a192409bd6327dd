// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The processors' section of the dashboard: one column for each processor,
// however many there are, and a processor that goes offline keeping its
// column.

#include "ContentViewChecks.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

class tst_ProcessorColumns : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void aProcessorOfflineKeepsItsColumn();
    void oneColumnPerProcessor_data();
    void oneColumnPerProcessor();
};

void tst_ProcessorColumns::aProcessorOfflineKeepsItsColumn()
{
    FakeMachine m;
    // Three processors, each busy a quarter of every pass's 100 ticks;
    // processor 1 is offline in passes 3 and 4.
    const auto feed = [&](int pass, bool offline) {
        std::vector<ProcessorTicks> ticks;
        for (int i = 0; i < 3; ++i)
            ticks.push_back(i == 1 && offline
                                ? ProcessorTicks{.online = false}
                                : ProcessorTicks{.user = 25 * pass, .idle = 75 * pass});
        m.reader->setProcessorTicks(ticks);
    };
    feed(1, false);
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    // A screen reader listens.
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    for (int pass = 2; pass <= 3; ++pass) {
        feed(pass, pass == 3);
        QVERIFY(m.tick());
    }
    QCOMPARE(labels(w), (QStringList{"0 - 25.00%", "1 - offline", "2 - 25.00%"}));
    const QList<QQuickItem*> columns = w.leftToRight(QStringLiteral("coreColumn"));
    const auto graphOf = [&](int i) { return w.one(QStringLiteral("graph"), columns[i]); };
    // Its history stays, in the neutral gray, and a screen reader says why.
    QCOMPARE(barCount(w, graphOf(1)), 2);
    QCOMPARE(barCount(w, graphOf(0)), 3);
    const QColor gray("#8e8e93");
    QCOMPARE(w.one(QStringLiteral("bars"), graphOf(1))->property("color").value<QColor>(), gray);
    QVERIFY(w.one(QStringLiteral("bars"), graphOf(0))->property("color").value<QColor>() != gray);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(graphOf(1));
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Processor 1: offline"));

    // Back: its history goes on from where it stopped.
    for (int pass = 4; pass <= 6; ++pass) {
        feed(pass, pass == 4);
        QVERIFY(m.tick());
    }
    QCOMPARE(labels(w), (QStringList{"0 - 25.00%", "1 - 25.00%", "2 - 25.00%"}));
    QCOMPARE(barCount(w, graphOf(1)), 3);
    QCOMPARE(barCount(w, graphOf(0)), 6);
}

void tst_ProcessorColumns::oneColumnPerProcessor_data()
{
    QTest::addColumn<int>("processors");
    QTest::newRow("10") << 10;
    QTest::newRow("64") << 64;
    QTest::newRow("256") << 256;
}

void tst_ProcessorColumns::oneColumnPerProcessor()
{
    QFETCH(int, processors);
    FakeMachine m;
    m.setLoads(QList<double>(processors, 0.0));
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    const QRectF boxBefore = w.rect(w.one(QStringLiteral("coresBox")));
    m.setLoads(loads(processors));
    QVERIFY(m.tick());

    const QStringList expected = [&] {
        QStringList out;
        const QList<double> l = loads(processors);
        for (int i = 0; i < processors; ++i)
            out.append(QStringLiteral("%1 - %2%").arg(i).arg(l[i], 0, 'f', 2));
        return out;
    }();
    // Only the columns in view are made: the first ones, at the left.
    const QStringList shown = labels(w);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, expected.first(shown.size()));
    const QRectF stripRect = w.rect(w.one(QStringLiteral("coreStrip")));
    for (QQuickItem* column : w.all(QStringLiteral("coreColumn"))) {
        QVERIFY(w.rect(column).intersects(stripRect));
        QCOMPARE(w.one(QStringLiteral("label"), column)->width(), 120.0);
        QQuickItem* graph = w.one(QStringLiteral("graph"), column);
        QCOMPARE(graph->size(), QSizeF(120, 120));
        QCOMPARE(barCount(w, graph), 2);
    }

    // The strip scrolls sideways inside its box; the box and the page keep
    // their sizes.
    auto* strip = w.one(QStringLiteral("coreStrip"));
    const double contentWidth = strip->property("contentWidth").toDouble();
    QCOMPARE(contentWidth, 8 + processors * 124.0 + (processors - 1) * 4.0 + 8);
    QVERIFY(contentWidth > strip->width());
    QCOMPARE(w.rect(w.one(QStringLiteral("coresBox"))), boxBefore);
    auto* scroller = w.one(QStringLiteral("scroller"));
    QVERIFY(scroller->property("contentWidth").toDouble() <= scroller->width());

    strip->setProperty("contentX", contentWidth - strip->width());
    QQuickItem* last = w.leftToRight(QStringLiteral("coreColumn")).constLast();
    QCOMPARE(w.rect(last).right(), w.rect(strip).right() - 8);
    // Scrolled to the end, the columns in view are the last ones.
    const QStringList atEnd = labels(w);
    QCOMPARE(atEnd, expected.last(atEnd.size()));
}

QTEST_MAIN(tst_ProcessorColumns)
#include "tst_processorcolumns.moc"
