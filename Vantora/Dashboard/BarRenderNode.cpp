#include "BarRenderNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cmath>

BarRenderNode::BarRenderNode(QQuickWindow* window) : m_window(window) {}

bool BarRenderNode::setPicture(const BarPicture& picture)
{
    if (picture == m_picture)
        return false;
    m_picture.setContent(picture);
    return true;
}

void BarRenderNode::render(const RenderState* state)
{
    QSGRendererInterface* renderer = m_window->rendererInterface();
    auto* painter = static_cast<QPainter*>(
        renderer->getResource(m_window, QSGRendererInterface::PainterResource));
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
    // Whole device pixels, as the renderer places images: a graph at a
    // fractional position would otherwise blur the edges of its bars.
    QTransform transform = matrix()->toTransform();
    if (transform.type() <= QTransform::TxScale)
        transform = QTransform(transform.m11(), 0, 0, transform.m22(), std::round(transform.dx()),
                               std::round(transform.dy()));
    painter->setTransform(transform);
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing, false);
    m_picture.paint(painter);
}

QSGRenderNode::RenderingFlags BarRenderNode::flags() const
{
    RenderingFlags out = BoundedRectRendering;
    if (m_picture.isOpaque() && inheritedOpacity() >= 1.0)
        out |= OpaqueRendering;
    return out;
}

QRectF BarRenderNode::rect() const
{
    return QRectF(QPointF(0, 0), m_picture.size);
}
