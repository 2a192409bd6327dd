#include "BarPainter.h"

#include "SeriesMath.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal cornerRadius = 4;

// Rounds half up, as the rest of the dashboard's QML does.
double roundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

} // namespace

BarPainter::BarPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void BarPainter::setSamples(const QList<double>& samples)
{
    if (samples == m_samples)
        return;
    m_samples = samples;
    emit samplesChanged();
    rescale();
    barsMoved();
}

void BarPainter::setFixedMax(double fixedMax)
{
    if (fixedMax == m_fixedMax || (std::isnan(fixedMax) && std::isnan(m_fixedMax)))
        return;
    m_fixedMax = fixedMax;
    emit fixedMaxChanged();
    rescale();
    barsMoved();
}

void BarPainter::rescale()
{
    const double top = SeriesMath::computedMax(
        m_samples, std::isnan(m_fixedMax) ? std::nullopt : std::optional<double>(m_fixedMax));
    if (top == m_computedMax)
        return;
    m_computedMax = top;
    emit computedMaxChanged();
}

void BarPainter::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void BarPainter::setTrackColor(const QColor& color)
{
    if (color == m_trackColor)
        return;
    m_trackColor = color;
    emit trackColorChanged();
    update();
}

QList<QRectF> BarPainter::bars() const
{
    QList<QRectF> out;
    const auto count = m_samples.size();
    if (count == 0)
        return out;
    out.reserve(count);
    const double h = height();
    const double barWidth = (width() - static_cast<double>(count - 1)) / static_cast<double>(count);
    // Each edge is rounded to a whole pixel on its own, so that every gap
    // stays one pixel wide whatever the bar width. A value above the
    // maximum reaches past the top, where the item's edge cuts it off.
    for (qsizetype i = 0; i < count; ++i) {
        const double leftEdge = static_cast<double>(i) * (barWidth + 1.0);
        const double barHeight = m_computedMax > 0.0 ? (m_samples[i] / m_computedMax) * h : 0.0;
        const double x = roundHalfUp(leftEdge);
        const double y = roundHalfUp(h - barHeight);
        out.append(QRectF(x, y, roundHalfUp(leftEdge + barWidth) - x, h - y));
    }
    return out;
}

int BarPainter::barAt(qreal x) const
{
    if (x < 0 || x >= width())
        return -1;
    const QList<QRectF> all = bars();
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        if (x >= all[i].left())
            return static_cast<int>(i);
    }
    return -1;
}

void BarPainter::paint(QPainter* painter)
{
    // Plain rectangles for the ground and the bars; only the corners need
    // smooth edges.
    const QRectF bounds(0, 0, width(), height());
    painter->fillRect(bounds, m_trackColor);
    for (const QRectF& bar : bars())
        painter->fillRect(bar, m_color);

    QPainterPath outline;
    outline.addRoundedRect(bounds, cornerRadius, cornerRadius);

    // Clears what lies outside the rounded outline, with smooth edges, so
    // whatever is behind the graph shows through its corners.
    QPainterPath corners;
    corners.setFillRule(Qt::OddEvenFill);
    corners.addRect(bounds);
    corners.addPath(outline);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter->fillPath(corners, Qt::black);
}

void BarPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        barsMoved();
}

void BarPainter::barsMoved()
{
    emit barsChanged();
    update();
}
