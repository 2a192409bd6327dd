// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PaintedNode.h"

#include <QSGRendererInterface>

// Picks between the two ways of painting by the window's graphics API, and supplies the image node
// and blank image for the texture way.
bool PaintedNode::drawsIntoWindow(QQuickWindow* window)
{
    return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

QSGImageNode* PaintedNode::imageNode(QQuickWindow* window, QSGNode* oldNode)
{
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!node) {
        node = window->createImageNode();
        // Owning its texture, the node deletes the old one when paintTexture() sets another.
        node->setOwnsTexture(true);
    }
    return node;
}

QImage PaintedNode::blankImage(QQuickWindow* window, QSizeF size)
{
    const qreal ratio = window->effectiveDevicePixelRatio();
    // At ratio 1.5, 100 by 20 becomes 150 by 30 pixels.
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}
