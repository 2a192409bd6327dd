// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BarPicture.h"
#include "WindowRenderNode.h"

// A bar graph drawn by the software renderer straight into the window, with
// the window's own painter: no pixmap of its own to fill and blend. When its
// picture is opaque it says so, and the renderer then draws nothing beneath
// it; only a node marked dirty is drawn again.
class BarRenderNode : public WindowRenderNode
{
public:
    explicit BarRenderNode(QQuickWindow* window);

    // Takes the picture to draw; true when it differs from the one held.
    bool setPicture(const BarPicture& picture);

    void render(const RenderState* state) override;
    RenderingFlags flags() const override;
    QRectF rect() const override;

private:
    BarPicture m_picture;
};
