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
           groundColor == other.groundColor && backColor == other.backColor;
}

void BarPicture::makeCorners(qreal devicePixelRatio)
{
    if (!m_corners[0].isNull() && m_cornerColor == backColor && m_cornerRatio == devicePixelRatio)
        return;
    const int side = static_cast<int>(std::ceil(cornerRadius * devicePixelRatio));
    QImage corner(side, side, QImage::Format_ARGB32_Premultiplied);
    corner.setDevicePixelRatio(devicePixelRatio);
    corner.fill(backColor);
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
    m_corners[0] = corner;
    m_corners[1] = corner.mirrored(true, false);
    m_corners[2] = corner.mirrored(false, true);
    m_corners[3] = corner.mirrored(true, true);
    m_cornerColor = backColor;
    m_cornerRatio = devicePixelRatio;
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
    }
    painter->restore();
}
