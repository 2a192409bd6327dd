// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the dashboard's sections sit in the window: their sizes, what a wider
// window widens, the desktop's font and high contrast, scrolling to every
// section in a small window and keeping the keyboard's focus in sight.

#include "ContentViewChecks.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

class tst_PageLayout : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void highContrastStrengthensEveryGraph_data();
    void highContrastStrengthensEveryGraph();
    void sectionsKeepTheirSizesAndDoNotOverlap();
    void wideningWidensOnlyTheNetworkGraphs();
    void textFollowsTheDesktopFont_data();
    void textFollowsTheDesktopFont();
    void figureLinesGrowWithTheDesktopFont_data();
    void figureLinesGrowWithTheDesktopFont();
    void smallWindowsScrollToEverySection_data();
    void smallWindowsScrollToEverySection();
    void theKeyboardsFocusStaysInSight_data();
    void theKeyboardsFocusStaysInSight();
};

void tst_PageLayout::highContrastStrengthensEveryGraph_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor("#efefef") << QColor(Qt::black);
    QTest::newRow("dark") << QColor("#323232") << QColor("#f0f0f0");
}

void tst_PageLayout::highContrastStrengthensEveryGraph()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    QGuiApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(original); });

    FakeMachine m;
    m.setLoads({10, 20});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    auto* contrast = w.view.engine()->singletonInstance<DesktopContrast*>(
        qmlTypeId("Vantora", 1, 0, "DesktopContrast"));
    QVERIFY(contrast);

    const QColor ground =
        Contrast::over(QColor::fromRgbF(0x8e / 255.0, 0x8e / 255.0, 0x93 / 255.0, 0.2), window);
    QList<QQuickItem*> painters = w.all(QStringLiteral("bars"));
    // Every section's graphs: CPU, memory, disk, two processors, swap, two
    // of disk activity, three of pressure and two of the network.
    QCOMPARE(painters.size(), 13);
    QList<QColor> normal;
    for (QQuickItem* bars : painters) {
        normal.append(bars->property("color").value<QColor>());
        QCOMPARE(bars->property("outlineColor").value<QColor>().alpha(), 0);
    }
    contrast->setHigh(true);
    for (qsizetype i = 0; i < painters.size(); ++i) {
        const QColor strong = painters[i]->property("color").value<QColor>();
        QVERIFY2(Contrast::ratio(strong, ground) >= 3.0, qPrintable(strong.name()));
        QVERIFY(qAbs(strong.hsvHueF() - normal[i].hsvHueF()) < 0.01);
        const QColor outline = painters[i]->property("outlineColor").value<QColor>();
        QVERIFY2(Contrast::ratio(outline, window) >= 3.0, qPrintable(outline.name()));
    }
    // And back, live.
    contrast->setHigh(false);
    for (qsizetype i = 0; i < painters.size(); ++i)
        QCOMPARE(painters[i]->property("color").value<QColor>(), normal[i]);
}

void tst_PageLayout::sectionsKeepTheirSizesAndDoNotOverlap()
{
    FakeMachine m;
    m.setLoads({0, 0});
    // The size the window opens at with two processors on a 1280 x 800
    // screen: the first five sections show whole, as wide as ever beside
    // the scroll bar, and the second row scrolls.
    DashboardWindow w(m.monitor.get(), QSize(1110, 730));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.setLoads({40, 60});
    QVERIFY(m.tick());

    const QStringList summaries{"cpuBox", "memoryBox", "diskBox"};
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        QQuickItem* box = w.one(summaries[i]);
        QCOMPARE(w.rect(box), QRectF(i * 348.0, 30, 340, 150));
        // The graph with its scale beside it.
        QCOMPARE(w.one(QStringLiteral("graph"), box)->size(), QSizeF(260, 140));
    }
    QQuickItem* cores = w.one(QStringLiteral("coresBox"));
    QCOMPARE(w.rect(cores).size(), QSizeF(1092, 180));
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    QCOMPARE(w.rect(network).top(), w.rect(cores).bottom() + 40);
    for (const char* name : {"downloadGraph", "uploadGraph"})
        QCOMPARE(graphIn(w, name)->size(), QSizeF(1000, 80));
    QVERIFY(w.rect(network).bottom() <= 730);
    auto* scroller = w.one(QStringLiteral("scroller"));
    QVERIFY(scroller->property("needsVertical").toBool());
    QVERIFY(!scroller->property("needsHorizontal").toBool());

    // The second row: boxes of the first row's size, side by side in the
    // same columns; the disks' two graphs and pressure's three share the
    // height of one summary graph.
    const QStringList secondRow{"swapBox", "diskActivityBox", "pressureBox"};
    const double rowTop = w.rect(w.one(QStringLiteral("swapBox"))).top();
    for (qsizetype i = 0; i < secondRow.size(); ++i)
        QCOMPARE(w.rect(w.one(secondRow[i])), QRectF(i * 348.0, rowTop, 340, 150));
    QCOMPARE(graphIn(w, "swapBox")->size(), QSizeF(260, 140));
    QQuickItem* read = graphIn(w, "readGraph");
    QQuickItem* write = graphIn(w, "writeGraph");
    QCOMPARE(read->height(), 68.0);
    QCOMPARE(write->height(), 68.0);
    QCOMPARE(w.rect(write).top(), w.rect(read).bottom() + 4);
    QCOMPARE(w.rect(write).bottom(), w.rect(graphIn(w, "swapBox")).bottom());
    const QList<QQuickItem*> shares = {graphIn(w, "cpuPressureGraph"),
                                       graphIn(w, "memoryPressureGraph"),
                                       graphIn(w, "ioPressureGraph")};
    for (qsizetype i = 0; i < shares.size(); ++i) {
        QCOMPARE(shares[i]->height(), 44.0);
        QCOMPARE(w.rect(shares[i]).top(), w.rect(read).top() + i * 48.0);
    }

    // The outlined boxes reach past their frames; the gaps between them
    // stay alike all the same.
    auto outline = [&](const char* name) {
        return w.rect(w.one(QStringLiteral("box"), w.one(QString::fromLatin1(name))));
    };
    const double underSummaries = outline("coresBox").top() - outline("cpuBox").bottom();
    const double underCores = outline("networkBox").top() - outline("coresBox").bottom();
    const double underNetwork = outline("swapBox").top() - outline("networkBox").bottom();
    for (double gap : {underSummaries, underCores, underNetwork})
        QVERIFY2(gap >= 30 && gap <= 40, qPrintable(QString::number(gap)));

    // Each outline holds all of its section, stays on the page and keeps
    // clear of the others.
    const QRectF page(0, 0, scroller->property("contentWidth").toDouble(),
                      scroller->property("contentHeight").toDouble());
    QList<QRectF> outlines;
    for (const QString& name : summaries + QStringList{"coresBox", "networkBox"} + secondRow) {
        QQuickItem* section = w.one(name);
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), section));
        QVERIFY2(page.contains(outline), qPrintable(name));
        for (QQuickItem* graph : w.all(QStringLiteral("graph"), section))
            QVERIFY2(outline.contains(w.rect(graph)), qPrintable(name));
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), qPrintable(name));
        outlines.append(outline);
    }

    // A window of the height the page asks for shows it all without
    // scrolling.
    const double fullHeight = w.root()->property("fullHeight").toDouble();
    QVERIFY2(fullHeight > 747 && fullHeight < 1000, qPrintable(QString::number(fullHeight)));
    w.view.resize(1100, static_cast<int>(std::ceil(fullHeight)));
    QTRY_COMPARE(scroller->height(), std::ceil(fullHeight));
    QVERIFY(scroller->property("contentWidth").toDouble() <= scroller->width());
    QVERIFY(scroller->property("contentHeight").toDouble() <= scroller->height());
    QVERIFY(!scroller->property("needsVertical").toBool());
}

void tst_PageLayout::wideningWidensOnlyTheNetworkGraphs()
{
    FakeMachine m;
    m.setLoads({0, 0, 0});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    QHash<QQuickItem*, QRectF> before;
    for (QQuickItem* graph : w.all(QStringLiteral("graph")))
        before.insert(graph, w.rect(graph));
    QCOMPARE(before.size(), 14);

    w.view.resize(w.view.width() + 50, w.view.height());
    QTRY_COMPARE(w.root()->width(), 1150.0);

    QQuickItem* rx = graphIn(w, "downloadGraph");
    QQuickItem* tx = graphIn(w, "uploadGraph");
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QRectF expected = it.value();
        if (it.key() == rx || it.key() == tx)
            expected.setWidth(expected.width() + 50);
        QCOMPARE(w.rect(it.key()), expected);
    }
}

void tst_PageLayout::textFollowsTheDesktopFont_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("default size") << 1.0;
    QTest::newRow("a quarter larger") << 1.25;
    QTest::newRow("half as large again") << 1.5;
}

void tst_PageLayout::textFollowsTheDesktopFont()
{
    QFETCH(double, scale);
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    FakeMachine m;
    m.setLoads({40, 60});
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    DashboardWindow w(m.monitor.get(), QSize(1100, 900));
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    // The desktop's font changes while the window shows.
    QFont font = before;
    font.setPointSizeF(9 * scale);
    QGuiApplication::setFont(font);
    QVERIFY(m.tick());

    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    QQuickItem* title = w.one(QStringLiteral("title"), network);
    QTRY_COMPARE(title->property("font").value<QFont>().pixelSize(), qRound(13 * scale));
    QVERIFY(w.settle());
    QCOMPARE(w.one(QStringLiteral("downloadText"))->property("font").value<QFont>().pixelSize(),
             qRound(11 * scale));

    // The graphs keep their sizes; each outline holds its text whole, and
    // the outlines keep clear of each other.
    QList<QRectF> outlines;
    for (const char* name : {"cpuBox", "memoryBox", "diskBox", "coresBox", "networkBox"}) {
        QQuickItem* section = w.one(QString::fromLatin1(name));
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), section));
        for (QQuickItem* graph : w.all(QStringLiteral("graph"), section)) {
            QVERIFY2(outline.contains(w.rect(graph)), name);
            if (section != w.one(QStringLiteral("coresBox")))
                QCOMPARE(graph->height(), section == network ? 80.0 : 140.0);
        }
        QList<QQuickItem*> texts = w.all(QStringLiteral("title"), section) +
                                   w.all(QStringLiteral("text"), section) +
                                   w.all(QStringLiteral("downloadText"), section) +
                                   w.all(QStringLiteral("uploadText"), section);
        for (QQuickItem* text : texts) {
            const QRectF r = w.rect(text);
            QVERIFY2(outline.contains(
                         QRectF(r.topLeft(), QSizeF(std::min(r.width(), outline.width()),
                                                    text->property("implicitHeight").toDouble()))),
                     name);
        }
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), name);
        outlines.append(outline);
    }
    // The menu's button on the title's row, clear of the title's text.
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    const QRectF at = w.rect(button);
    QVERIFY(outlines.last().contains(at));
    QVERIFY(at.left() >
            title
                ->mapToItem(w.root(), QPointF(title->property("contentWidth").toDouble() +
                                                  title->property("leftPadding").toDouble(),
                                              0))
                .x());
    QVERIFY(at.bottom() <= w.rect(w.one(QStringLiteral("divider"), network)).top());
}

void tst_PageLayout::figureLinesGrowWithTheDesktopFont_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("default size") << 1.0;
    QTest::newRow("a quarter larger") << 1.25;
    QTest::newRow("half as large again") << 1.5;
    QTest::newRow("twice as large") << 2.0;
}

void tst_PageLayout::figureLinesGrowWithTheDesktopFont()
{
    QFETCH(double, scale);
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    // Lines that fit their boxes at 11 pixels at the default size, and
    // twelve processors, all busy: the widest labels, "11 - 100.00%".
    FakeMachine m;
    m.setLoads(QList<double>(12, 100.0));
    m.setMemory(8 * GiB, 6 * GiB);
    m.setSwap(8 * GiB, 7 * GiB);
    m.setDisk(8 * GiB, 4 * GiB);
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    m.addPressure(0, 0, 0);
    DashboardWindow w(m.monitor.get(), QSize(1100, 900));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    // Each pass as busy as the last.
    const auto pass = [&] {
        m.setLoads(QList<double>(12, 100.0));
        return m.tick();
    };
    // The widest scale there is beside the disk read graph.
    m.addDiskTraffic(QStringLiteral("sda"), 1073731461, 300 * 1024);
    m.addPressure(12.5, 3, 40);
    QVERIFY(pass());

    const QStringList boxes = {"cpuBox",  "memoryBox",       "diskBox",
                               "swapBox", "diskActivityBox", "pressureBox"};
    QHash<QString, qreal> oneLine;
    for (const QString& box : boxes)
        oneLine[box] = w.one(QStringLiteral("text"), w.one(box))->height();

    // The desktop's font grows while the window shows.
    QFont font = before;
    font.setPointSizeF(9 * scale);
    QGuiApplication::setFont(font);
    QVERIFY(pass());
    QTRY_COMPARE(w.one(QStringLiteral("title"), w.one(QStringLiteral("cpuBox")))
                     ->property("font")
                     .value<QFont>()
                     .pixelSize(),
                 qRound(13 * scale));
    QVERIFY(w.settle());

    // A label's glyphs, all of them drawn (none cut off or elided: the
    // fixed font draws one glyph a character, less the separators where
    // a line wraps), inside `room`.
    const auto drawnWhole = [&](QQuickItem* item, const QRectF& room) {
        auto* label = qobject_cast<FigureLabel*>(item);
        if (!label)
            return false;
        qsizetype glyphs = 0;
        QSet<qreal> baselines;
        for (const QGlyphRun& run : label->glyphRuns()) {
            glyphs += run.glyphIndexes().size();
            for (const QPointF& p : run.positions())
                baselines.insert(p.y());
            if (!room.contains(label->mapRectToItem(w.root(), run.boundingRect())))
                return false;
        }
        return glyphs == label->text().size() - 2 * (baselines.size() - 1);
    };

    // The figure lines take the desktop's size and wrap where they must,
    // each inside its box and above its graph, which keeps its size; the
    // boxes of a row keep one line height, and a row lines up.
    QList<QRectF> outlines;
    for (const QString& name : boxes) {
        QQuickItem* box = w.one(name);
        auto* line = qobject_cast<FigureLabel*>(w.one(QStringLiteral("text"), box));
        QVERIFY(line);
        QCOMPARE(line->drawnPixelSize(), qRound(11 * scale));
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), box));
        const QRectF lineRect = w.rect(line);
        QQuickItem* graph = w.all(QStringLiteral("graph"), box).constFirst();
        const QRectF graphRect = w.rect(graph);
        QVERIFY2(drawnWhole(line, lineRect & outline), qPrintable(name));
        QVERIFY2(lineRect.bottom() <= graphRect.top(), qPrintable(name));
        // Every box's graph has its notes beside it (its scale at least)
        // and keeps its width, the notes taking the rest.
        QCOMPARE(graph->width(), 260.0);
        if (scale == 1.0)
            QCOMPARE(box->width(), 340.0);
        const QString neighbour = boxes[boxes.indexOf(name) < 3 ? 0 : 3];
        QQuickItem* first = w.one(QStringLiteral("text"), w.one(neighbour));
        QCOMPARE(line->height(), first->height());
        QCOMPARE(lineRect.top(), w.rect(first).top());
        if (scale == 1.0)
            QCOMPARE(line->lineCount(), 1);
        QVERIFY2(outline.top() >= 0, qPrintable(name));
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), qPrintable(name));
        outlines.append(outline);
    }
    // The rows line up: each box of the second row has the edges of the one
    // above it.
    for (qsizetype i = 0; i < 3; ++i) {
        QVERIFY2(outlines[i].left() == outlines[i + 3].left() &&
                     outlines[i].right() == outlines[i + 3].right(),
                 qPrintable(QStringLiteral("%1 %2-%3, %4 %5-%6")
                                .arg(boxes[i])
                                .arg(outlines[i].left())
                                .arg(outlines[i].right())
                                .arg(boxes[i + 3])
                                .arg(outlines[i + 3].left())
                                .arg(outlines[i + 3].right())));
    }
    // Every box's scales and names, at the desktop's size, beside their
    // graphs' top edges inside the box; the 0-100 graphs' scale reads 100%.
    for (const QString& name : boxes) {
        QQuickItem* box = w.one(name);
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), box));
        const QList<QQuickItem*> graphs = w.all(QStringLiteral("graph"), box);
        const QList<QQuickItem*> scales = w.all(QStringLiteral("scale"), box);
        QCOMPARE(scales.size(), graphs.size());
        if (name != QLatin1String("diskActivityBox") && name != QLatin1String("pressureBox"))
            QCOMPARE(scales.constFirst()->property("text").toString(), QStringLiteral("100%"));
        for (QQuickItem* scaleNote : scales) {
            // The graph beside it: its side graph's own.
            QQuickItem* graph = nullptr;
            for (QQuickItem* up = scaleNote->parentItem(); up && !graph; up = up->parentItem())
                graph =
                    up->findChild<QQuickItem*>(QStringLiteral("graph"), Qt::FindDirectChildrenOnly);
            QVERIFY2(graph, qPrintable(name));
            const QRectF graphRect = w.rect(graph);
            QVERIFY2(qAbs(w.rect(scaleNote).top() - graphRect.top()) < 0.5, qPrintable(name));
            QVERIFY2(w.rect(scaleNote).left() >= graphRect.right(), qPrintable(name));
        }
        for (QQuickItem* text : scales + w.all(QStringLiteral("name"), box)) {
            QCOMPARE(text->property("font").value<QFont>().pixelSize(), qRound(10 * scale));
            const QRectF r = w.rect(text);
            const QRectF drawn(r.topLeft(), QSizeF(text->property("contentWidth").toDouble(),
                                                   text->property("contentHeight").toDouble()));
            // At the default size the widest scale's last advance reaches
            // into the outline's line, as it always has.
            QVERIFY2(outline.adjusted(0, 0, 1, 0).contains(drawn), qPrintable(name));
            for (QQuickItem* graph : graphs)
                QVERIFY2(!drawn.intersects(w.rect(graph)), qPrintable(name));
        }
    }
    QVERIFY(w.text(QStringLiteral("scale"), w.one(QStringLiteral("readGraph"))).contains("MiB/s"));
    for (const char* name : {"coresBox", "networkBox"}) {
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), w.one(QLatin1String(name))));
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), name);
        outlines.append(outline);
    }
    QVERIFY(!w.rect(w.one(QStringLiteral("windowMenuButton"))).intersects(outlines.constFirst()));

    // The processors' labels too, with the last ones in view: each whole,
    // over its graph, clear of its neighbours'; the graphs keep their size.
    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    strip->setProperty("contentX",
                       std::max(0.0, strip->property("contentWidth").toDouble() - strip->width()));
    QTRY_VERIFY(labels(w).contains(QStringLiteral("11 - 100.00%")));
    QRectF previous;
    for (QQuickItem* column : w.leftToRight(QStringLiteral("coreColumn"))) {
        auto* label = qobject_cast<FigureLabel*>(w.one(QStringLiteral("label"), column));
        QQuickItem* graph = w.one(QStringLiteral("graph"), column);
        QVERIFY(label && graph);
        QCOMPARE(label->drawnPixelSize(), qRound(12 * scale));
        QCOMPARE(graph->width(), 120.0);
        const QRectF room = w.rect(column).adjusted(0, 0, 0, -graph->height());
        QVERIFY2(drawnWhole(label, room), qPrintable(label->text()));
        QVERIFY(w.rect(label).bottom() <= w.rect(graph).top());
        QVERIFY(!w.rect(label).intersects(previous));
        previous = w.rect(label);
    }
    // Their graphs' scale beside the last one in view, level with its top,
    // inside the box.
    QQuickItem* coreScale = w.one(QStringLiteral("coreScale"));
    QVERIFY(coreScale && coreScale->isVisible());
    QCOMPARE(coreScale->property("text").toString(), QStringLiteral("100%"));
    const QRectF lastGraph = w.rect(
        w.one(QStringLiteral("graph"), w.leftToRight(QStringLiteral("coreColumn")).constLast()));
    const QRectF scaleRect(w.rect(coreScale).topLeft(),
                           QSizeF(coreScale->property("contentWidth").toDouble(),
                                  coreScale->property("contentHeight").toDouble()));
    QCOMPARE(scaleRect.top(), lastGraph.top());
    QVERIFY(scaleRect.left() >= lastGraph.right());
    QVERIFY(w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("coresBox"))))
                .contains(scaleRect));

    // Back at the default size, each line takes one line again.
    QGuiApplication::setFont(before);
    QVERIFY(pass());
    for (const QString& box : boxes) {
        auto* line = qobject_cast<FigureLabel*>(w.one(QStringLiteral("text"), w.one(box)));
        QTRY_COMPARE(line->drawnPixelSize(), 11.0);
        QCOMPARE(line->lineCount(), 1);
        QCOMPARE(line->height(), oneLine[box]);
    }
}

void tst_PageLayout::smallWindowsScrollToEverySection_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("700 x 420") << QSize(700, 420);
    QTest::newRow("narrower than the network margin") << QSize(90, 60);
}

void tst_PageLayout::smallWindowsScrollToEverySection()
{
    QFETCH(QSize, size);
    FakeMachine m;
    DashboardWindow w(m.monitor.get(), size);
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    auto* scroller = w.one(QStringLiteral("scroller"));
    const double contentWidth = scroller->property("contentWidth").toDouble();
    const double contentHeight = scroller->property("contentHeight").toDouble();
    QVERIFY(contentWidth > size.width());
    QVERIFY(contentHeight > size.height());
    // The vertical scroll bar takes 10 pixels beside the page.
    for (const char* name : {"downloadGraph", "uploadGraph"})
        QCOMPARE(graphIn(w, name)->width(), std::max(0, size.width() - 10 - 100) * 1.0);

    // Every section lies on the scrollable page, so scrolling reaches all.
    auto* page = scroller->property("contentItem").value<QQuickItem*>();
    const QRectF pageRect(0, 0, contentWidth, contentHeight);
    for (const char* name : {"cpuBox", "memoryBox", "diskBox", "coresBox", "networkBox", "swapBox",
                             "diskActivityBox", "pressureBox"}) {
        QQuickItem* outline = w.one(QStringLiteral("box"), w.one(QString::fromLatin1(name)));
        const QRectF r =
            outline->mapRectToItem(page, QRectF(0, 0, outline->width(), outline->height()));
        QVERIFY2(pageRect.contains(r), name);
    }
    // The network box ends with its graphs' scales, not at the page's end.
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    QCOMPARE(network->width(), graphIn(w, "downloadGraph")->width() + 92);
}

void tst_PageLayout::theKeyboardsFocusStaysInSight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("700 x 420: the page scrolls both ways") << QSize(700, 420);
    QTest::newRow("1200 x 300: the strip scrolls, the page only down") << QSize(1200, 300);
}

void tst_PageLayout::theKeyboardsFocusStaysInSight()
{
    // A round of Tab through a window smaller than the page: each stop on
    // the page is scrolled into view as it takes the focus, whole where it
    // fits, else from its top left.
    QFETCH(QSize, size);
    FakeMachine m;
    m.setLoads(QList<double>(16, 0.0));
    DashboardWindow w(m.monitor.get(), size);
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    auto* scroller = w.one(QStringLiteral("scroller"));
    auto* page = scroller->property("contentItem").value<QQuickItem*>();
    const auto onPage = [page](const QQuickItem* item) {
        while (item && item != page)
            item = item->parentItem();
        return item != nullptr;
    };
    const auto inSight = [&](const QQuickItem* item) {
        const QRectF r = item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
        const QRectF view(scroller->property("contentX").toDouble(),
                          scroller->property("contentY").toDouble(),
                          scroller->property("viewWidth").toDouble(),
                          scroller->property("viewHeight").toDouble());
        const QRectF fits(r.topLeft(), r.size().boundedTo(view.size()));
        return view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(fits);
    };

    QSet<const QQuickItem*> seen;
    QStringList reached;
    for (;;) {
        const QQuickItem* before = w.view.activeFocusItem();
        QTest::keyClick(&w.view, Qt::Key_Tab);
        // Seen about once in forty runs on a machine whose every processor
        // was busy, and never on an idle one: a Tab that leaves the focus
        // where it was. Said, and pressed once more, so that the round
        // tests where the focus goes rather than the machine's load.
        if (w.view.activeFocusItem() == before) {
            qWarning("a Tab left the focus where it was; pressed again");
            QTest::qWait(20);
            QTest::keyClick(&w.view, Qt::Key_Tab);
        }
        const QQuickItem* focus = w.view.activeFocusItem();
        QVERIFY(focus);
        if (seen.contains(focus))
            break;
        seen.insert(focus);
        if (!onPage(focus))
            continue;
        // Named by the section or column it belongs to.
        const QQuickItem* owner = focus;
        while (owner->objectName().isEmpty() || owner->objectName() == QLatin1String("graph"))
            owner = owner->parentItem();
        QString name = owner->objectName();
        if (name == QLatin1String("coreColumn"))
            name += QLatin1Char(' ') + owner->property("number").toString();
        QTRY_VERIFY2(inSight(focus), qPrintable(name));
        reached.append(name);
    }
    // The round went through the last processor and the last section's graph.
    for (const char* stop : {"coreColumn 15", "ioPressureGraph"})
        QVERIFY2(reached.contains(QLatin1String(stop)), qPrintable(reached.join(", ")));
}

QTEST_MAIN(tst_PageLayout)
#include "tst_pagelayout.moc"
