// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A bar graph written straight into a window's pixels must give the very
// pixels that painting it gives.

#include "BarPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// A window's image with the ground and the bars of picture written into its
// pixels at offset, within clip, and the rest painted over them; or, with
// intoPixels false, all of it painted. Returns a null image when the pixels
// could not be written.
QImage drawn(BarPicture picture, QImage::Format format, QPoint offset, const QRegion& clip,
             bool intoPixels)
{
    QImage window(60, 50, format);
    window.fill(QColor(12, 34, 56)); // what lay there before
    QPainter painter(&window);
    // Set before the move, so the clip stays in window coordinates, the same ones paintGroundInto
    // takes it in.
    painter.setClipRegion(clip);
    painter.translate(offset);
    if (!intoPixels) {
        picture.paint(&painter);
    } else {
        // The window goes in with the offset and clip as arguments, as the painter's own state
        // does not reach a direct write.
        if (!picture.paintGroundInto(window, offset, clip))
            return {};
        picture.paintOver(&painter, true);
    }
    // The painter must let go of the image before it is handed to the caller.
    painter.end();
    return window;
}

// The ground has alpha 51 of 255, a fifth, so its final colour depends on what lies under it; over
// backColor its red comes to about 142 * 0.2 + 239 * 0.8 = 220.
BarPicture graph(QSizeF size, const QList<QRectF>& bars)
{
    BarPicture out;
    out.size = size;
    out.bars = bars;
    out.barColor = QColor(175, 82, 222);
    out.groundColor = QColor(142, 142, 147, 51);
    out.backColor = QColor(239, 239, 239);
    return out;
}

} // namespace

// The two tests cover both answers of paintGroundInto: where it returns true, the result must
// match paint() exactly; where it returns false, the window must be untouched so that painting can
// still follow.
class tst_BarPicture : public QObject
{
    Q_OBJECT

private slots:
    void pixelsAsPainted_data();
    void pixelsAsPainted();
    void leftToThePainter_data();
    void leftToThePainter();
};

void tst_BarPicture::pixelsAsPainted_data()
{
    QTest::addColumn<BarPicture>("picture");
    QTest::addColumn<int>("format");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRegion>("clip");

    const QSizeF size(40, 30);
    // Every bar ends at the bottom, 30, with one pixel of ground between neighbours; the third
    // starts 12 above the top and the last reaches the right edge, 21 + 19 = 40.
    const QList<QRectF> bars{{0, 20, 3, 10}, {4, 0, 3, 30},  {8, -12, 4, 42},
                             {13, 29, 3, 1}, {17, 30, 3, 0}, {21, 5, 19, 25}};
    const QRegion whole(QRect(0, 0, 60, 50));
    // The picture then covers columns 7 to 46 and rows 9 to 38, leaving a margin on each side
    // where a stray write would show.
    const QPoint at(7, 9);
    QTest::newRow("bars, one in full, one past the top, one empty")
        << graph(size, bars) << int(QImage::Format_RGB32) << at << whole;
    QTest::newRow("premultiplied pixels")
        << graph(size, bars) << int(QImage::Format_ARGB32_Premultiplied) << at << whole;
    QTest::newRow("no bars") << graph(size, {}) << int(QImage::Format_RGB32) << at << whole;
    // In the picture's own coordinates the parts are columns 0 to 12 of rows 3 to 11, and columns
    // 23 to 30 at full height, inside the last bar.
    QTest::newRow("clipped to two parts")
        << graph(size, bars) << int(QImage::Format_RGB32) << at
        << (QRegion(QRect(0, 12, 20, 9)) + QRegion(QRect(30, 0, 8, 50)));
    // The clip starts at column 50, past the picture's last, 46. Having nothing to write still has
    // to count as success.
    QTest::newRow("clipped to nothing of it")
        << graph(size, bars) << int(QImage::Format_RGB32) << at << QRegion(QRect(50, 0, 5, 5));
    // Only 25 of the 40 columns and 20 of the 30 rows fall inside the window, so the first bar,
    // starting at row 30 + 20 = 50, is wholly outside.
    QTest::newRow("past the window's edge")
        << graph(size, bars) << int(QImage::Format_RGB32) << QPoint(35, 30) << whole;

    // Each row stores a copy of the picture as it stands, so the changes between rows leave the
    // earlier ones alone.
    BarPicture lined = graph(size, bars);
    lined.lineColor = QColor(160, 160, 160);
    lined.lineEdges = Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;
    // The last bar, counting from 0, which touches the right and bottom edges where lines run too.
    lined.markedIndex = 5;
    lined.markColor = QColor(48, 140, 198);
    lined.outlineColor = QColor(90, 90, 90);
    QTest::newRow("lines, a marked bar and an outline over them")
        << lined << int(QImage::Format_RGB32) << at << whole;
    // With nothing marked, the lines are written with the ground.
    lined.markedIndex = -1;
    QTest::newRow("lines and an outline") << lined << int(QImage::Format_RGB32) << at << whole;
    QTest::newRow("lines, clipped to two parts")
        << lined << int(QImage::Format_RGB32) << at
        << (QRegion(QRect(0, 12, 20, 9)) + QRegion(QRect(30, 0, 8, 50)));
    lined.outlineColor = QColor();
    lined.lineEdges = Qt::LeftEdge | Qt::BottomEdge;
    QTest::newRow("lines on two edges, no outline")
        << lined << int(QImage::Format_RGB32) << at << whole;
}

void tst_BarPicture::pixelsAsPainted()
{
    QFETCH(BarPicture, picture);
    QFETCH(int, format);
    QFETCH(QPoint, offset);
    QFETCH(QRegion, clip);

    const auto imageFormat = static_cast<QImage::Format>(format);
    const QImage written = drawn(picture, imageFormat, offset, clip, true);
    // Tells a refusal to write apart from pixels that differ.
    QVERIFY(!written.isNull());
    // An exact comparison: a blend rounded differently by one step fails it.
    QCOMPARE(written, drawn(picture, imageFormat, offset, clip, false));
}

// Each row departs in one respect from a picture that pixelsAsPainted expects to be written, so
// the refusal can only come from that.
void tst_BarPicture::leftToThePainter_data()
{
    QTest::addColumn<BarPicture>("picture");
    QTest::addColumn<int>("format");

    const QSizeF size(40, 30);
    const QList<QRectF> bars{{0, 20, 3, 10}, {4, 0, 3, 30}};
    QTest::newRow("16-bit pixels") << graph(size, bars) << int(QImage::Format_RGB16);
    BarPicture translucent = graph(size, bars);
    // An invalid colour: with the ground translucent, its final pixels cannot be worked out
    // beforehand.
    translucent.backColor = QColor();
    QTest::newRow("nothing known behind it") << translucent << int(QImage::Format_RGB32);
    QTest::newRow("a fractional size")
        << graph(QSizeF(40.5, 30), bars) << int(QImage::Format_RGB32);
    QTest::newRow("a bar between pixels")
        << graph(size, {{0.5, 20, 3, 10}}) << int(QImage::Format_RGB32);
}

void tst_BarPicture::leftToThePainter()
{
    QFETCH(BarPicture, picture);
    QFETCH(int, format);

    QImage window(60, 50, static_cast<QImage::Format>(format));
    window.fill(Qt::black);
    // A deep copy, sharing no pixels with the window, so a write to one cannot show in both.
    const QImage before = window.copy();
    // The picture fits in the window and the clip is all of it, so neither gives a reason to
    // refuse.
    QVERIFY(!picture.paintGroundInto(window, QPoint(3, 4), QRegion(window.rect())));
    QCOMPARE(window, before); // nothing written
}

QTEST_MAIN(tst_BarPicture)
#include "tst_barpicture.moc"
