#include "LabelRenderNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

LabelRenderNode::LabelRenderNode(QQuickWindow* window) : m_window(window) {}

bool LabelRenderNode::setContent(const QList<QGlyphRun>& runs, QPointF origin, const QColor& color,
                                 const QRectF& bounds)
{
    if (runs == m_runs && origin == m_origin && color == m_color && bounds == m_bounds)
        return false;
    m_runs = runs;
    m_origin = origin;
    m_color = color;
    m_bounds = bounds;
    return true;
}

void LabelRenderNode::render(const RenderState* state)
{
    auto* painter = static_cast<QPainter*>(m_window->rendererInterface()->getResource(
        m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    // The software renderer hands over the part of the node to draw again,
    // in window coordinates (set before the transform); a node scrolled out
    // of view gets none and draws nothing.
    const QRegion* clip = state->clipRegion();
    if (clip && clip->isEmpty())
        return;
    if (clip)
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    paint(painter, m_runs, m_origin, m_color);
}

void LabelRenderNode::paint(QPainter* painter, const QList<QGlyphRun>& runs, QPointF origin,
                            const QColor& color)
{
    painter->setPen(color);
    for (const QGlyphRun& run : runs)
        painter->drawGlyphRun(origin, run);
}
