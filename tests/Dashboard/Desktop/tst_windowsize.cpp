// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's default size on given screens: every processor's column
// and every section where the screen has room for them, at least the
// standard 1100 x 730 where the screen allows, the screen's width and
// height where the page doesn't fit in it, wider by the page's scroll bar
// when the page scrolls, never more than the screen has, the machines' bar
// included.

#include "WindowSize.h"

#include <QTest>

namespace {

// The dashboard's width with n processors' columns, and its height with
// all of them shown; the strip's scroll bar adds 10 when they don't fit.
int fullWidth(int processors)
{
    return std::max(1052, 16 + 128 * processors - 4 + 8);
}
// The same with the graphs shrunk from 120 to 116.
int compactWidth(int processors)
{
    return std::max(1052, 16 + 124 * processors - 4 + 8);
}
constexpr int fullHeight = 974;
constexpr int stripBar = 10;
constexpr int pageBar = 10;

} // namespace

class tst_WindowSize : public QObject
{
    Q_OBJECT

private slots:
    void initialSize_data();
    void initialSize();
    void placeWithin_data();
    void placeWithin();
};

void tst_WindowSize::initialSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<int>("bar");

    const QSize small(1280, 800), full(1920, 1080), panel(1920, 1050), wide(3840, 2160);
    // Short of the height, the window takes the screen's, the page
    // scrolls and its scroll bar takes room of its own beside the sections.
    QTest::newRow("1280 x 800, 4 processors: the page scrolls")
        << small << 4 << fullHeight << QSize(1100 + pageBar, 800) << 0;
    QTest::newRow("1280 x 800, 15 processors: the strip and the page scroll")
        << small << 15 << fullHeight << QSize(1280, 800) << 0;
    QTest::newRow("a page that fits the standard height does not scroll")
        << small << 4 << 700 << QSize(1100, 730) << 0;
    QTest::newRow("1280 x 1024, 4 processors: all shown")
        << QSize(1280, 1024) << 4 << fullHeight << QSize(1100, fullHeight) << 0;
    QTest::newRow("1920 x 1080, 14 processors: all shown")
        << full << 14 << fullHeight << QSize(fullWidth(14), fullHeight) << 0;
    QTest::newRow("1920 x 1050 beside a panel, 14 processors")
        << panel << 14 << fullHeight << QSize(fullWidth(14), fullHeight) << 0;
    // 15 columns take 1940 pixels, 1880 with their graphs shrunk.
    QTest::newRow("1920 x 1080, 15 processors: all shown, a little smaller")
        << full << 15 << fullHeight << QSize(1920, fullHeight) << 0;
    QTest::newRow("1900 wide, 15 processors")
        << QSize(1900, 1000) << 15 << fullHeight << QSize(1900, fullHeight) << 0;
    QTest::newRow("1860 wide, 15 processors: the strip scrolls")
        << QSize(1860, 1000) << 15 << fullHeight << QSize(1860, fullHeight + stripBar) << 0;
    QTest::newRow("2560 x 1440, 15 processors: all shown")
        << QSize(2560, 1440) << 15 << fullHeight << QSize(fullWidth(15), fullHeight) << 0;
    QTest::newRow("1920 x 1080, 64 processors: the strip scrolls")
        << full << 64 << fullHeight << QSize(1920, fullHeight + stripBar) << 0;
    QTest::newRow("3840 x 2160, 29 processors")
        << wide << 29 << fullHeight << QSize(fullWidth(29), fullHeight) << 0;
    QTest::newRow("3840 x 2160, 256 processors")
        << wide << 256 << fullHeight << QSize(3840, fullHeight + stripBar) << 0;
    QTest::newRow("a screen smaller than the standard size")
        << QSize(800, 600) << 4 << 700 << QSize(800, 600) << 0;
    QTest::newRow("a screen with no room for the page's scroll bar")
        << QSize(1105, 800) << 4 << fullHeight << QSize(1100, 800) << 0;
    QTest::newRow("a screen just too short for all of it, and no wider")
        << QSize(1920, 960) << 15 << fullHeight << QSize(1920, 960) << 0;
    QTest::newRow("no screen") << QSize() << 15 << fullHeight << QSize(1100, 730) << 0;
    // The machines' bar above the dashboard counts in the screen's height.
    QTest::newRow("800 x 600 under a 28 px bar")
        << QSize(800, 600) << 4 << fullHeight << QSize(800, 600) << 28;
    QTest::newRow("1280 x 800 under a 28 px bar")
        << small << 4 << fullHeight << QSize(1100 + pageBar, 800) << 28;
    QTest::newRow("all of it shown under the bar")
        << QSize(1280, 1024) << 4 << fullHeight << QSize(1100, fullHeight + 28) << 28;
    QTest::newRow("all of it but for the bar: the page scrolls")
        << QSize(1920, fullHeight + 20) << 14 << fullHeight
        << QSize(fullWidth(14) + pageBar, fullHeight + 20) << 28;
    // Larger text, as wide as 22 columns: they fit neither way, and the
    // window takes the screen's width to show as many as fit.
    QTest::newRow("1920 x 1080, larger text under a 42 px bar")
        << full << 22 << 1040 << QSize(1920, 1080) << 42;
}

void tst_WindowSize::initialSize()
{
    QFETCH(QSize, screen);
    QFETCH(int, processors);
    QFETCH(int, height);
    QFETCH(QSize, expected);
    QFETCH(int, bar);
    QCOMPARE(WindowSize::initialSize(screen, QSize(fullWidth(processors), height),
                                     compactWidth(processors), stripBar, pageBar, bar),
             expected);
}

void tst_WindowSize::placeWithin_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1920, 1080), second(1920, 0, 1280, 800);
    QTest::newRow("within: stays") << screen << QRect(100, 50, 1100, 758) << QPoint(100, 50);
    // Centred for 1100 pixels, then 1920 wide.
    QTest::newRow("over the right edge") << screen << QRect(410, 100, 1920, 900) << QPoint(0, 100);
    QTest::newRow("over the bottom edge") << screen << QRect(10, 300, 1100, 900) << QPoint(10, 180);
    QTest::newRow("as large as the area") << screen << QRect(5, 5, 1920, 1080) << QPoint(0, 0);
    QTest::newRow("larger than the area") << screen << QRect(5, 5, 2000, 1200) << QPoint(0, 0);
    QTest::newRow("left of the area") << screen << QRect(-30, 10, 800, 600) << QPoint(0, 10);
    QTest::newRow("on a second screen")
        << second << QRect(2500, 100, 1280, 758) << QPoint(1920, 42);
    QTest::newRow("below a panel")
        << QRect(0, 32, 1920, 1048) << QRect(0, 0, 1100, 758) << QPoint(0, 32);
}

void tst_WindowSize::placeWithin()
{
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowSize::placeWithin(area, frame), expected);
}

QTEST_APPLESS_MAIN(tst_WindowSize)
#include "tst_windowsize.moc"
