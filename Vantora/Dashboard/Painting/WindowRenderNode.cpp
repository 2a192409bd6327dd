// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowRenderNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

WindowRenderNode::WindowRenderNode(QQuickWindow* window) : m_window(window) {}

QPainter* WindowRenderNode::beginPaint(const RenderState* state) const
{
    auto* painter = static_cast<QPainter*>(m_window->rendererInterface()->getResource(
        m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return nullptr;
    // The software renderer hands over the part of the node to draw again,
    // in window coordinates (set before the transform); a node scrolled out
    // of view gets none and draws nothing.
    const QRegion* clip = state->clipRegion();
    if (clip && clip->isEmpty())
        return nullptr;
    if (clip)
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setOpacity(inheritedOpacity());
    return painter;
}
