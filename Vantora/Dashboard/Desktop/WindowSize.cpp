// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSize.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

WindowSize::WindowSize(QObject* parent) : QObject(parent) {}

namespace {

// `wanted` when it is more than `standard`, as much of it as the screen
// has; else `standard` or as much of it as the screen has.
int fit(int wanted, int standard, int available)
{
    return std::min(std::max(wanted, standard), available);
}

} // namespace

QSize WindowSize::initialSize(QSize available, QSize full, int compactWidth, int stripBarHeight,
                              int pageBarWidth, int barHeight)
{
    if (available.isEmpty())
        return {standard.width(), standard.height() + barHeight};
    // The dashboard's room: the screen less the bar above it.
    const int room = std::max(0, available.height() - barHeight);
    int width = fit(full.width(), standard.width(), available.width());
    const int needed =
        full.height() + (width < std::min(full.width(), compactWidth) ? stripBarHeight : 0);
    const int height = fit(needed, standard.height(), room);
    if (height < needed && width + pageBarWidth <= available.width())
        width += pageBarWidth;
    return {width, height + barHeight};
}

QSize WindowSize::initialSizeFor(QWindow* window, qreal fullWidth, qreal compactWidth,
                                 qreal fullHeight, qreal stripBarHeight, qreal pageBarWidth,
                                 qreal barHeight)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    QSize available = screen ? screen->availableSize() : QSize();
    // Less the window manager's frame, once the window has one.
    if (screen) {
        const QMargins frame = window->frameMargins();
        available.rwidth() -= frame.left() + frame.right();
        available.rheight() -= frame.top() + frame.bottom();
    }
    return initialSize(
        available,
        QSize(static_cast<int>(std::ceil(fullWidth)), static_cast<int>(std::ceil(fullHeight))),
        static_cast<int>(std::ceil(compactWidth)), static_cast<int>(std::ceil(stripBarHeight)),
        static_cast<int>(std::ceil(pageBarWidth)), static_cast<int>(std::ceil(barHeight)));
}

QPoint WindowSize::placeWithin(QRect area, QRect frame)
{
    const int x = std::max(area.x(), std::min(frame.x(), area.x() + area.width() - frame.width()));
    const int y =
        std::max(area.y(), std::min(frame.y(), area.y() + area.height() - frame.height()));
    return {x, y};
}

void WindowSize::keepOnScreen(QWindow* window, QSize size)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QRect frame(window->framePosition(), size.grownBy(window->frameMargins()));
    const QPoint at = placeWithin(screen->availableGeometry(), frame);
    if (at != frame.topLeft())
        window->setFramePosition(at);
}
