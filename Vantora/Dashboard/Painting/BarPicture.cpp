// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BarPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The ground as it shows over what lies behind it, blended the way the
// raster painter blends a translucent fill, to the same byte.
QColor over(const QColor& top, const QColor& below)
{
    if (top.alpha() == 255 || !below.isValid() || below.alpha() != 255)
        return top;
    const int a = top.alpha();
    const auto mix = [a](int t, int b) {
        return (t * a + 127) / 255 + (b * (255 - a) + 127) / 255;
    };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()),
                  mix(top.blue(), below.blue()));
}

} // namespace

bool BarPicture::isOpaque() const
{
    // Over an opaque colour the ground shows opaque, whatever its own alpha
    // (see over()). The renderer asks this of every graph several times a
    // frame.
    return backColor.isValid() && backColor.alpha() == 255 && barColor.alpha() == 255;
}

bool BarPicture::operator==(const BarPicture& other) const
{
    return size == other.size && bars == other.bars && barColor == other.barColor &&
           groundColor == other.groundColor && backColor == other.backColor &&
           lineColor == other.lineColor && lineEdges == other.lineEdges &&
           markedIndex == other.markedIndex && markColor == other.markColor &&
           outlineColor == other.outlineColor;
}

void BarPicture::setContent(const BarPicture& other)
{
    size = other.size;
    bars = other.bars;
    barColor = other.barColor;
    groundColor = other.groundColor;
    backColor = other.backColor;
    lineColor = other.lineColor;
    lineEdges = other.lineEdges;
    markedIndex = other.markedIndex;
    markColor = other.markColor;
    outlineColor = other.outlineColor;
}

void BarPicture::cornersIn(const QColor& color, qreal devicePixelRatio, QSizeF size,
                           QImage (&corners)[4])
{
    // Each corner cut from the graph's whole outline, the very path and
    // pixels of painting the graph at once: the area outside the rounded
    // outline, filled with smooth edges.
    const QRectF bounds(QPointF(0, 0), size);
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(bounds);
    outside.addRoundedRect(bounds, cornerRadius, cornerRadius);
    const int side = static_cast<int>(std::ceil(cornerRadius * devicePixelRatio));
    const QPointF at[4] = {{0, 0},
                           {size.width() - cornerRadius, 0},
                           {0, size.height() - cornerRadius},
                           {size.width() - cornerRadius, size.height() - cornerRadius}};
    // Painted in one image and kept as copies: an image that was painted
    // keeps its paint engine, a few kilobytes, for as long as it lives.
    QImage corner(side, side, QImage::Format_ARGB32_Premultiplied);
    corner.setDevicePixelRatio(devicePixelRatio);
    for (int i = 0; i < 4; ++i) {
        corner.fill(Qt::transparent);
        QPainter p(&corner);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-at[i]);
        p.fillPath(outside, color);
        p.end();
        corners[i] = corner.copy();
    }
}

void BarPicture::makeCorners(qreal devicePixelRatio)
{
    if (m_cornerRatio != devicePixelRatio || m_corners[0].isNull() || m_cornerColor != backColor ||
        m_cornerSize != size) {
        cornersIn(backColor, devicePixelRatio, size, m_corners);
        m_cornerColor = backColor;
        m_lineCorners[0] = QImage(); // made again for the new size
    }
    m_cornerSize = size;
    m_cornerRatio = devicePixelRatio;
}

bool BarPicture::hasLines() const
{
    return isOpaque() && lineEdges && lineColor.isValid() && lineColor.alpha() == 255;
}

bool BarPicture::marked() const
{
    return markedIndex >= 0 && markedIndex < bars.size() && markColor.isValid();
}

bool BarPicture::linesInGround() const
{
    return hasLines() && !marked();
}

void BarPicture::paintLine(QPainter* painter, qreal x, const QImage& top, const QImage& bottom,
                           bool written)
{
    const qreal h = size.height();
    // The column as it shows over the line: the ground above the bar that
    // stands there, the bar below.
    qreal barTop = h;
    for (const QRectF& bar : bars)
        if (bar.left() <= x && bar.right() >= x + 1)
            barTop = std::clamp(bar.top(), 0.0, h);
    // Written with the ground, the column is painted again only where the
    // corners lie over it, so that they cover it as they cover the painted
    // one.
    const auto fillColumn = [&](qreal y0, qreal y1) {
        if (std::min(y1, barTop) > y0)
            painter->fillRect(QRectF(x, y0, 1, std::min(y1, barTop) - y0),
                              over(groundColor, lineColor));
        if (y1 > std::max(y0, barTop))
            painter->fillRect(QRectF(x, std::max(y0, barTop), 1, y1 - std::max(y0, barTop)),
                              barColor);
    };
    if (!written) {
        fillColumn(0, h);
    } else {
        fillColumn(0, std::min(cornerRadius, h));
        fillColumn(std::max(0.0, h - cornerRadius), h);
    }
    // Its corner pixels: the line where the corner is cut.
    const qreal cornerX = x < cornerRadius ? 0 : size.width() - cornerRadius;
    for (const auto& [y, corner] : {std::pair<qreal, const QImage&>(0, top),
                                    std::pair<qreal, const QImage&>(h - cornerRadius, bottom)}) {
        painter->save();
        painter->setClipRect(QRectF(x, y, 1, cornerRadius), Qt::IntersectClip);
        painter->drawImage(QPointF(cornerX, y), corner);
        painter->restore();
    }
}

void BarPicture::paintBottomLine(QPainter* painter, bool written)
{
    const qreal w = size.width(), y = size.height() - 1;
    const QColor lineGround = over(groundColor, lineColor);
    // The bottom row from x0 to x1 as it shows over the line: the bars that
    // stand there, the ground between them.
    const auto fillRow = [&](qreal x0, qreal x1) {
        painter->fillRect(QRectF(x0, y, x1 - x0, 1), lineGround);
        for (const QRectF& bar : bars) {
            const qreal left = std::max(bar.left(), x0), right = std::min(bar.right(), x1);
            if (bar.height() > 0 && right > left)
                painter->fillRect(QRectF(left, y, right - left, 1), barColor);
        }
    };
    if (!written) {
        fillRow(0, w);
    } else {
        fillRow(0, std::min(cornerRadius, w));
        fillRow(std::max(0.0, w - cornerRadius), w);
    }
    // The corners' part of the row: the line where the corner is cut.
    for (const auto& [x, corner] :
         {std::pair<qreal, const QImage&>(0, m_lineCorners[2]),
          std::pair<qreal, const QImage&>(w - cornerRadius, m_lineCorners[3])}) {
        painter->save();
        painter->setClipRect(QRectF(x, y, cornerRadius, 1), Qt::IntersectClip);
        painter->drawImage(QPointF(x, size.height() - cornerRadius), corner);
        painter->restore();
    }
}

void BarPicture::paintMark(QPainter* painter)
{
    if (!marked())
        return;
    const qreal h = size.height();
    const QRectF bar = bars[markedIndex];
    const qreal top = std::clamp(bar.top(), 0.0, h);
    const qreal left = bar.left(), right = bar.right();
    // The frame, outside the bar: over the gaps and the neighbours' edges.
    const qreal frameTop = std::max(0.0, top - 2);
    painter->fillRect(QRectF(left - 2, frameTop, 2, h - frameTop), markColor);
    painter->fillRect(QRectF(right, frameTop, 2, h - frameTop), markColor);
    painter->fillRect(QRectF(left, frameTop, right - left, top - frameTop), markColor);
    if (top <= 0) // a full bar: its frame's top runs inside it
        painter->fillRect(QRectF(left, 0, right - left, 2), markColor);
    // The light or dark line inside, on the bar itself.
    const qreal innerTop = top <= 0 ? 2 : top;
    if (bar.width() >= 5 && h - innerTop >= 2 && backColor.isValid()) {
        const QColor& inner = backColor;
        painter->fillRect(QRectF(left, innerTop, 1, h - innerTop), inner);
        painter->fillRect(QRectF(right - 1, innerTop, 1, h - innerTop), inner);
        painter->fillRect(QRectF(left, innerTop, right - left, 1), inner);
    }
}

void BarPicture::paintOutline(QPainter* painter)
{
    if (!outlineColor.isValid() || outlineColor.alpha() == 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(outlineColor, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF inside = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->drawRoundedRect(inside, cornerRadius - 0.5, cornerRadius - 0.5);
    painter->restore();
}

void BarPicture::paint(QPainter* painter)
{
    const QRectF bounds(QPointF(0, 0), size);
    if (bounds.isEmpty())
        return;
    painter->save();
    if (!isOpaque()) {
        // Nothing known behind: leave the corners as they are.
        QPainterPath outline;
        outline.addRoundedRect(bounds, cornerRadius, cornerRadius);
        painter->setClipPath(outline, Qt::IntersectClip);
    }
    painter->fillRect(bounds, over(groundColor, backColor));
    for (const QRectF& bar : bars)
        painter->fillRect(bar.intersected(bounds), barColor);
    paintOver(painter);
    painter->restore();
}

bool BarPicture::paintGroundInto(const QImage& image, QPoint offset, const QRegion& clip) const
{
    const int w = static_cast<int>(size.width()), h = static_cast<int>(size.height());
    if ((image.format() != QImage::Format_RGB32 &&
         image.format() != QImage::Format_ARGB32_Premultiplied) ||
        image.devicePixelRatio() != 1.0 || w <= 0 || h <= 0 || w != size.width() ||
        h != size.height() || !isOpaque())
        return false;
    // Each bar's columns, from the row where it starts, in the graph's
    // pixels; bars are laid out on whole pixels.
    struct Column
    {
        int left, right, top;
    };
    std::vector<Column> columns;
    columns.reserve(static_cast<size_t>(bars.size()));
    for (const QRectF& bar : bars) {
        if (bar.left() != std::floor(bar.left()) || bar.width() != std::floor(bar.width()) ||
            bar.top() != std::floor(bar.top()))
            return false;
        const QRectF inside = bar.intersected(QRectF(QPointF(0, 0), size));
        if (inside.isEmpty())
            continue;
        if (inside.bottom() != size.height())
            return false; // not standing on the bottom edge
        columns.push_back({static_cast<int>(inside.left()), static_cast<int>(inside.right()),
                           static_cast<int>(inside.top())});
    }
    std::sort(columns.begin(), columns.end(),
              [](const Column& a, const Column& b) { return a.top < b.top; });

    // Opaque colours are the same 32 bits in either format.
    const QRgb ground = over(groundColor, backColor).rgba();
    const QRgb bar = barColor.rgba();
    // The lines, where they go in here: their columns show the line over
    // the ground down to the bar that stands there, and their row the line
    // between the bars.
    const bool lines = linesInGround();
    const QRgb lineGround = lines ? over(groundColor, lineColor).rgba() : ground;
    const bool bottomLine = lines && (lineEdges & Qt::BottomEdge);
    std::vector<QRgb> bottomRow;
    if (bottomLine) {
        bottomRow.assign(static_cast<size_t>(w), lineGround);
        for (const Column& column : columns)
            std::fill(bottomRow.begin() + column.left, bottomRow.begin() + column.right, bar);
    }
    const QRect area(offset, QSize(w, h));
    std::vector<QRgb> row(static_cast<size_t>(w));
    for (const QRect& part : (clip & area.intersected(image.rect()))) {
        // The row above the part's first, then each row from the last one:
        // a bar turns its columns to the bar's colour from its top down.
        std::fill(row.begin(), row.end(), ground);
        if (lines && (lineEdges & Qt::LeftEdge))
            row.front() = lineGround;
        if (lines && (lineEdges & Qt::RightEdge))
            row.back() = lineGround;
        auto next = columns.cbegin();
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (; next != columns.cend() && next->top <= y - offset.y(); ++next)
                std::fill(row.begin() + next->left, row.begin() + next->right, bar);
            const std::vector<QRgb>& shown =
                bottomLine && y - offset.y() == h - 1 ? bottomRow : row;
            // The window's painter writes these pixels as well; writing
            // them through its image's shared data keeps them the ones it
            // paints over next (a detaching write would go to a copy).
            auto* line = reinterpret_cast<QRgb*>(const_cast<uchar*>(image.constScanLine(y)));
            std::copy_n(shown.cbegin() + (part.left() - offset.x()), part.width(),
                        line + part.left());
        }
    }
    return true;
}

void BarPicture::paintOver(QPainter* painter, bool groundWritten)
{
    const QRectF bounds(QPointF(0, 0), size);
    if (bounds.isEmpty())
        return;
    if (marked()) {
        painter->save();
        painter->setClipRect(bounds, Qt::IntersectClip);
        paintMark(painter);
        painter->restore();
    }
    if (isOpaque()) {
        // The corners in the colour behind, over the ground and the bars.
        makeCorners(painter->device() ? painter->device()->devicePixelRatio() : 1.0);
        const qreal right = bounds.width() - cornerRadius;
        const qreal bottom = bounds.height() - cornerRadius;
        painter->drawImage(QPointF(0, 0), m_corners[0]);
        painter->drawImage(QPointF(right, 0), m_corners[1]);
        painter->drawImage(QPointF(0, bottom), m_corners[2]);
        painter->drawImage(QPointF(right, bottom), m_corners[3]);
        if (hasLines()) {
            if (m_lineCorners[0].isNull() || m_lineCornerColor != lineColor) {
                cornersIn(lineColor, m_cornerRatio, size, m_lineCorners);
                m_lineCornerColor = lineColor;
            }
            const bool written = groundWritten && linesInGround();
            if (lineEdges & Qt::LeftEdge)
                paintLine(painter, 0, m_lineCorners[0], m_lineCorners[2], written);
            if (lineEdges & Qt::RightEdge)
                paintLine(painter, bounds.width() - 1, m_lineCorners[1], m_lineCorners[3], written);
            if (lineEdges & Qt::BottomEdge)
                paintBottomLine(painter, written);
        }
    }
    paintOutline(painter);
}
