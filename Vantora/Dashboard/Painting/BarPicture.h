// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QSizeF>

class QPainter;

// What one bar graph looks like, and its drawing: the ground inside a
// rounded outline and the bars standing in it, with the colour behind the
// graph painted into the corners outside the outline. With an opaque colour
// behind and opaque bars, every pixel of the graph's rectangle is painted
// opaque, so nothing beneath it needs redrawing when the graph changes.
class BarPicture
{
public:
    static constexpr qreal cornerRadius = 4;

    QSizeF size;
    QList<QRectF> bars;
    QColor barColor;
    // The graph's ground; when it is translucent it is shown as it would
    // look over backColor.
    QColor groundColor;
    // What lies behind the graph and shows in its corners; transparent when
    // unknown, and the corners are then left unpainted.
    QColor backColor;
    // A line one pixel wide that runs behind the graph's left or right edge
    // or bottom edge (the outline of its section), in lineColor: it shows
    // on that edge through the ground and the cut corners as backColor
    // does elsewhere.
    QColor lineColor;
    Qt::Edges lineEdges;
    // The bar picked with the keyboard, -1 for none: framed in markColor
    // on its sides and top, two pixels wide, with a pixel of backColor
    // inside the frame where the bar is wide enough, so that the frame
    // stands out from any bar colour.
    qsizetype markedIndex = -1;
    QColor markColor;
    // When valid, a one-pixel line round the ground's rounded outline.
    QColor outlineColor;

    // Whether painting covers the whole rectangle with opaque colour.
    bool isOpaque() const;
    // Paints in the graph's coordinates, from (0, 0) to size.
    void paint(QPainter* painter);
    // Paints the ground and the bars, as paint() does first, straight into
    // the pixels of image, a window's image of 32-bit opaque pixels: the
    // graph's (0, 0) at offset, within clip (both in the image's pixels).
    // Each pixel is written once, a row at a time, where painting would fill
    // each bar's rows one by one over the ground. With no bar marked, the
    // lines' columns and row go in with them (linesInGround()). Paints
    // nothing and returns false where it cannot give the very pixels of
    // paint(): another pixel format or ratio, a graph that is not opaque or
    // not in whole pixels.
    bool paintGroundInto(const QImage& image, QPoint offset, const QRegion& clip) const;
    // What paint() draws over the ground and the bars: the mark, the
    // corners, the lines and the outline; after paintGroundInto()
    // (`groundWritten`), the lines' parts that it wrote are left out.
    void paintOver(QPainter* painter, bool groundWritten = false);

    bool operator==(const BarPicture& other) const;
    // Takes what other shows (all but its corner images): the corners made
    // so far stay, and are made again only when their colour or size changed.
    void setContent(const BarPicture& other);

private:
    // backColor over the area outside each rounded corner, at its coverage,
    // at the painter's device pixel ratio: top left, top right, bottom left,
    // bottom right. Made again only when the colour, the size or the ratio
    // changes.
    void makeCorners(qreal devicePixelRatio);
    // The four corners in one colour.
    static void cornersIn(const QColor& color, qreal devicePixelRatio, QSizeF size,
                          QImage (&corners)[4]);
    // Whether a bar is marked (a valid index and colour).
    bool marked() const;
    // Whether the lines show (an opaque graph, an opaque lineColor).
    bool hasLines() const;
    // Whether paintGroundInto() writes the lines' columns and bottom row
    // with the ground: they show and no mark is painted, which paint()
    // draws before the lines and the lines then partly cover.
    bool linesInGround() const;
    // Paints the line's column on one edge, at x, over the ground (unless
    // `written`), and in the corners where they are cut.
    void paintLine(QPainter* painter, qreal x, const QImage& top, const QImage& bottom,
                   bool written);
    // Paints the line's bottom row, over the ground and the bars (unless
    // `written`), and in the bottom corners where they are cut.
    void paintBottomLine(QPainter* painter, bool written);
    void paintMark(QPainter* painter);
    void paintOutline(QPainter* painter);

    QImage m_corners[4];
    QImage m_lineCorners[4];
    QColor m_lineCornerColor;
    QColor m_cornerColor;
    qreal m_cornerRatio = 0;
    QSizeF m_cornerSize;
};
