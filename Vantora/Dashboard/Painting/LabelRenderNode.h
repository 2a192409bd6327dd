// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "WindowRenderNode.h"

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

// A line of text drawn by the software renderer straight into the window:
// glyph runs laid out beforehand, painted with the window's painter. Only a
// node marked dirty is drawn again.
class LabelRenderNode : public WindowRenderNode
{
public:
    explicit LabelRenderNode(QQuickWindow* window);

    // Takes what to draw; true when it differs from what the node held.
    bool setContent(const QList<QGlyphRun>& runs, QPointF origin, const QColor& color,
                    const QRectF& bounds);

    void render(const RenderState* state) override;
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_bounds; }

    // Paints glyph runs at origin: the one drawing for every renderer.
    static void paint(QPainter* painter, const QList<QGlyphRun>& runs, QPointF origin,
                      const QColor& color);

private:
    QList<QGlyphRun> m_runs;
    QPointF m_origin;
    QColor m_color;
    QRectF m_bounds;
};
