#pragma once

#include "BarPicture.h"

#include <QSGRenderNode>

class QQuickWindow;

// A bar graph drawn by the software renderer straight into the window, with
// the window's own painter: no pixmap of its own to fill and blend. When its
// picture is opaque it says so, and the renderer then draws nothing beneath
// it; only a node marked dirty is drawn again.
class BarRenderNode : public QSGRenderNode
{
public:
    explicit BarRenderNode(QQuickWindow* window);

    // Takes the picture to draw; true when it differs from the one held.
    bool setPicture(const BarPicture& picture);

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override;
    QRectF rect() const override;

private:
    QQuickWindow* m_window;
    BarPicture m_picture;
};
