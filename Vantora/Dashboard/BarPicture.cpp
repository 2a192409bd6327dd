#include "BarPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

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
    return backColor.isValid() && backColor.alpha() == 255 && barColor.alpha() == 255 &&
           over(groundColor, backColor).alpha() == 255;
}

bool BarPicture::operator==(const BarPicture& other) const
{
    return size == other.size && bars == other.bars && barColor == other.barColor &&
           groundColor == other.groundColor && backColor == other.backColor &&
           lineColor == other.lineColor && lineEdges == other.lineEdges;
}

void BarPicture::cornersIn(const QColor& color, qreal devicePixelRatio, QImage (&corners)[4])
{
    const int side = static_cast<int>(std::ceil(cornerRadius * devicePixelRatio));
    QImage corner(side, side, QImage::Format_ARGB32_Premultiplied);
    corner.setDevicePixelRatio(devicePixelRatio);
    corner.fill(color);
    {
        // What the outline holds is cut out, with smooth edges.
        QPainter p(&corner);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0, 0, 4 * cornerRadius, 4 * cornerRadius), cornerRadius,
                               cornerRadius);
        p.fillPath(outline, Qt::black);
    }
    corners[0] = corner;
    corners[1] = corner.mirrored(true, false);
    corners[2] = corner.mirrored(false, true);
    corners[3] = corner.mirrored(true, true);
}

void BarPicture::makeCorners(qreal devicePixelRatio)
{
    if (m_cornerRatio != devicePixelRatio || m_corners[0].isNull() || m_cornerColor != backColor) {
        cornersIn(backColor, devicePixelRatio, m_corners);
        m_cornerColor = backColor;
    }
    m_cornerRatio = devicePixelRatio;
}

void BarPicture::paintLine(QPainter* painter, qreal x, const QImage& top, const QImage& bottom)
{
    const qreal h = size.height();
    // The column as it shows over the line: the ground above the bar that
    // stands there, the bar below.
    qreal barTop = h;
    for (const QRectF& bar : bars)
        if (bar.left() <= x && bar.right() >= x + 1)
            barTop = std::clamp(bar.top(), 0.0, h);
    painter->fillRect(QRectF(x, 0, 1, barTop), over(groundColor, lineColor));
    if (barTop < h)
        painter->fillRect(QRectF(x, barTop, 1, h - barTop), barColor);
    // Its corner pixels: the colour behind where the corner is cut, as on
    // the rest of the edge (the line shows only where the ground is).
    const qreal cornerX = x < cornerRadius ? 0 : size.width() - cornerRadius;
    for (const auto& [y, corner] : {std::pair<qreal, const QImage&>(0, top),
                                    std::pair<qreal, const QImage&>(h - cornerRadius, bottom)}) {
        painter->save();
        painter->setClipRect(QRectF(x, y, 1, cornerRadius), Qt::IntersectClip);
        painter->drawImage(QPointF(cornerX, y), corner);
        painter->restore();
    }
}

void BarPicture::paint(QPainter* painter)
{
    const QRectF bounds(QPointF(0, 0), size);
    if (bounds.isEmpty())
        return;
    const bool opaque = isOpaque();
    painter->save();
    if (!opaque) {
        // Nothing known behind: leave the corners as they are.
        QPainterPath outline;
        outline.addRoundedRect(bounds, cornerRadius, cornerRadius);
        painter->setClipPath(outline, Qt::IntersectClip);
    }
    painter->fillRect(bounds, over(groundColor, backColor));
    for (const QRectF& bar : bars)
        painter->fillRect(bar.intersected(bounds), barColor);
    if (opaque) {
        // The corners in the colour behind, over the ground and the bars.
        makeCorners(painter->device() ? painter->device()->devicePixelRatio() : 1.0);
        const qreal right = bounds.width() - cornerRadius;
        const qreal bottom = bounds.height() - cornerRadius;
        painter->drawImage(QPointF(0, 0), m_corners[0]);
        painter->drawImage(QPointF(right, 0), m_corners[1]);
        painter->drawImage(QPointF(0, bottom), m_corners[2]);
        painter->drawImage(QPointF(right, bottom), m_corners[3]);
        if (lineColor.isValid() && lineColor.alpha() == 255) {
            if (lineEdges & Qt::LeftEdge)
                paintLine(painter, 0, m_corners[0], m_corners[2]);
            if (lineEdges & Qt::RightEdge)
                paintLine(painter, bounds.width() - 1, m_corners[1], m_corners[3]);
        }
    }
    painter->restore();
}
