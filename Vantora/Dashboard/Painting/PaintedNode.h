// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSizeF>

class QSGNode;

// The nodes of an item that paints itself with a QPainter. The software
// renderer lets it draw straight into the window with a render node of its
// own; other renderers draw textures, so there it paints an image that
// becomes the texture of an image node.
class PaintedNode
{
public:
    // Whether the window's renderer is the software one.
    static bool drawsIntoWindow(QQuickWindow* window);

    // oldNode, or else a new image node that owns its texture.
    static QSGImageNode* imageNode(QQuickWindow* window, QSGNode* oldNode);

    // Gives node a new texture of size, at the window's device pixel ratio,
    // that paint(QPainter*) paints over transparent pixels.
    template <typename Paint>
    static void paintTexture(QSGImageNode* node, QQuickWindow* window, QSizeF size, Paint paint)
    {
        QImage image = blankImage(window, size);
        {
            QPainter painter(&image);
            paint(&painter);
        }
        node->setTexture(window->createTextureFromImage(image));
    }

private:
    static QImage blankImage(QQuickWindow* window, QSizeF size);
};
