// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BarRenderNode.h"

#include <QImage>
#include <QPainter>

#include <cmath>

BarRenderNode::BarRenderNode(QQuickWindow* window) : WindowRenderNode(window) {}

bool BarRenderNode::setPicture(const BarPicture& picture)
{
    if (picture == m_picture)
        return false;
    m_picture.setContent(picture);
    return true;
}

void BarRenderNode::render(const RenderState* state)
{
    QPainter* painter = beginPaint(state);
    if (!painter)
        return;
    // Whole device pixels, as the renderer places images: a graph at a
    // fractional position would otherwise blur the edges of its bars.
    QTransform transform = matrix()->toTransform();
    if (transform.type() <= QTransform::TxScale)
        transform = QTransform(transform.m11(), 0, 0, transform.m22(), std::round(transform.dx()),
                               std::round(transform.dy()));
    painter->setTransform(transform);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // At whole pixels with nothing to blend, the ground and the bars go
    // straight into the window's pixels, and only what lies over them is
    // painted.
    auto* image = painter->device() && painter->device()->devType() == QInternal::Image
                      ? static_cast<QImage*>(painter->device())
                      : nullptr;
    if (image && transform.type() <= QTransform::TxTranslate && painter->opacity() >= 1.0 &&
        state->clipRegion() &&
        m_picture.paintGroundInto(
            *image, QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy())),
            *state->clipRegion()))
        m_picture.paintOver(painter, true);
    else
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
