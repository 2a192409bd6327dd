// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LabelRenderNode.h"

#include <QPainter>

// Keeps a laid-out line of text and draws it with the painter that beginPaint() hands over.
// setContent() compares before it stores, so its answer tells the caller whether the node needs
// drawing again.
LabelRenderNode::LabelRenderNode(QQuickWindow* window) : WindowRenderNode(window) {}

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
    QPainter* painter = beginPaint(state);
    if (!painter)
        return;
    // beginPaint() sets its clip in window coordinates, so the node's own matrix may only go on
    // after it.
    painter->setTransform(matrix()->toTransform());
    paint(painter, m_runs, m_origin, m_color);
}

void LabelRenderNode::paint(QPainter* painter, const QList<QGlyphRun>& runs, QPointF origin,
                            const QColor& color)
{
    painter->setPen(color);
    for (const QGlyphRun& run : runs)
        painter->drawGlyphRun(origin, run);
}
