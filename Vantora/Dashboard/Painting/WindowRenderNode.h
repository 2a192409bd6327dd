// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSGRenderNode>

class QPainter;
class QQuickWindow;

// A node that the software renderer lets draw straight into the window,
// with the window's own painter. Only a node marked dirty is drawn again.
class WindowRenderNode : public QSGRenderNode
{
public:
    explicit WindowRenderNode(QQuickWindow* window);

    StateFlags changedStates() const override { return {}; }

protected:
    // The window's painter, clipped to the part of the node to draw again
    // and at the node's opacity; null when there is nothing to draw. The
    // transform is the caller's to set.
    QPainter* beginPaint(const RenderState* state) const;

private:
    QQuickWindow* m_window;
};
