// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BarPainter.h"

#include "BarRenderNode.h"
#include "PaintedNode.h"
#include "SeriesMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds half up, as the rest of the dashboard's QML does.
double roundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

QList<QRectF> layOut(const QList<double>& samples, double computedMax, QSizeF size)
{
    QList<QRectF> out;
    const auto count = samples.size();
    if (count == 0)
        return out;
    out.reserve(count);
    const double h = size.height();
    const double barWidth =
        (size.width() - static_cast<double>(count - 1)) / static_cast<double>(count);
    // Each edge is rounded to a whole pixel on its own, so that every gap
    // stays one pixel wide whatever the bar width. A value above the
    // maximum reaches past the top, where the item's edge cuts it off.
    for (qsizetype i = 0; i < count; ++i) {
        const double leftEdge = static_cast<double>(i) * (barWidth + 1.0);
        // A gap (NaN, or a rate's -infinity) has no bar: a slot of no
        // height.
        const double barHeight =
            computedMax > 0.0 && std::isfinite(samples[i]) ? (samples[i] / computedMax) * h : 0.0;
        const double x = roundHalfUp(leftEdge);
        const double y = roundHalfUp(h - barHeight);
        out.append(QRectF(x, y, roundHalfUp(leftEdge + barWidth) - x, h - y));
    }
    return out;
}

// Equal values, gaps (NaN) equal to gaps.
bool same(const QList<double>& a, const QList<double>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](double x, double y) {
        return x == y || (std::isnan(x) && std::isnan(y));
    });
}

} // namespace

BarPainter::BarPainter(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void BarPainter::setSamples(const QList<double>& samples)
{
    if (same(samples, m_samples))
        return;
    const bool movedOnNow = movedOnByOne(m_samples, samples);
    m_samples = samples;
    emit samplesChanged();
    rescale();
    relayout();
    if (movedOnNow)
        emit movedOn();
}

bool BarPainter::movedOnByOne(const QList<double>& before, const QList<double>& after)
{
    const auto equal = [](double a, double b) {
        return a == b || (std::isnan(a) && std::isnan(b));
    };
    if (after.size() == before.size() + 1)
        return std::equal(before.cbegin(), before.cend(), after.cbegin(), equal);
    return !before.isEmpty() && after.size() == before.size() &&
           std::equal(before.cbegin() + 1, before.cend(), after.cbegin(), equal);
}

void BarPainter::setMarkedIndex(int index)
{
    if (index == m_markedIndex)
        return;
    m_markedIndex = index;
    emit markedIndexChanged();
    update();
}

void BarPainter::setMarkColor(const QColor& color)
{
    if (color == m_markColor)
        return;
    m_markColor = color;
    emit markColorChanged();
    update();
}

void BarPainter::setOutlineColor(const QColor& color)
{
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    emit outlineColorChanged();
    update();
}

void BarPainter::setFixedMax(double fixedMax)
{
    if (fixedMax == m_fixedMax || (std::isnan(fixedMax) && std::isnan(m_fixedMax)))
        return;
    m_fixedMax = fixedMax;
    emit fixedMaxChanged();
    rescale();
    relayout();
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

void BarPainter::setBackColor(const QColor& color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    emit backColorChanged();
    update();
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

void BarPainter::setLineColor(const QColor& color)
{
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    emit lineColorChanged();
    update();
}

void BarPainter::setLineEdges(Qt::Edges edges)
{
    if (edges == m_lineEdges)
        return;
    m_lineEdges = edges;
    emit lineEdgesChanged();
    update();
}

void BarPainter::relayout()
{
    QList<QRectF> bars = layOut(m_samples, m_computedMax, size());
    // Laid out by the same arithmetic, the same bars have the very same
    // edges: compared exactly, not with QRectF's fuzzy comparison.
    const auto same = [](const QRectF& a, const QRectF& b) {
        return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() &&
               a.height() == b.height();
    };
    if (std::equal(bars.cbegin(), bars.cend(), m_bars.cbegin(), m_bars.cend(), same))
        return; // the same pixels: nothing to draw
    m_bars = std::move(bars);
    emit barsChanged();
    update();
}

void BarPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        relayout();
        update(); // the ground and the corners moved even with no bars
    }
}

BarPicture BarPainter::picture() const
{
    BarPicture out;
    out.size = size();
    out.bars = m_bars;
    out.barColor = m_color;
    out.groundColor = m_trackColor;
    out.backColor = m_backColor;
    out.lineColor = m_lineColor;
    out.lineEdges = m_lineEdges;
    out.markedIndex = m_markedIndex;
    out.markColor = m_markColor;
    out.outlineColor = m_outlineColor;
    return out;
}

QSGNode* BarPainter::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const BarPicture now = picture();
    if (now.size.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }

    if (PaintedNode::drawsIntoWindow(window())) {
        auto* node = static_cast<BarRenderNode*>(oldNode);
        if (!node)
            node = new BarRenderNode(window());
        if (node->setPicture(now))
            node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }

    // Other renderers draw textures: the picture is painted into an image
    // that becomes the node's texture, again only when it changed.
    QSGImageNode* node = PaintedNode::imageNode(window(), oldNode);
    if (!node->texture() || !(now == m_textured)) {
        m_textured.setContent(now);
        PaintedNode::paintTexture(node, window(), now.size,
                                  [this](QPainter* painter) { m_textured.paint(painter); });
    }
    node->setRect(QRectF(QPointF(0, 0), now.size));
    return node;
}

void BarPainter::releaseResources()
{
    // The scene graph goes (the window was closed): the texture's picture
    // must be painted again into the next one.
    m_textured = BarPicture();
}
