// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The size the window opens at. In QML it is the singleton WindowSize.
class WindowSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WindowSize(QObject* parent = nullptr);

    // The size the dashboard was laid out for, where a screen has room.
    static constexpr QSize standard{1100, 730};

    // The window's size on a screen with `available` room, for a dashboard
    // that needs `full` to show all of itself, every processor's column
    // included, or `compactWidth` with the processors' graphs shrunk as far
    // as they go, under a bar `barHeight` tall: as wide as the dashboard
    // where the screen has room for it and it is wider than the standard
    // width, else as wide as the screen; the standard width for a
    // dashboard no wider. Where not even the compact columns fit, the
    // processor strip scrolls and needs `stripBarHeight` more height. The
    // dashboard is as tall as it needs at that width when that is more
    // than the standard height, else the standard height, and as tall as
    // the screen has room for where that is less. A window too short for
    // all of the page grows by
    // the page's scroll bar, `pageBarWidth`, where the screen has room, so
    // that the sections keep their widths beside it. Never more than the
    // screen has, the bar included.
    static QSize initialSize(QSize available, QSize full, int compactWidth, int stripBarHeight,
                             int pageBarWidth = 0, int barHeight = 0);
    // The same on the window's screen, less the frame that the window
    // manager gives it.
    Q_INVOKABLE static QSize initialSizeFor(QWindow* window, qreal fullWidth, qreal compactWidth,
                                            qreal fullHeight, qreal stripBarHeight,
                                            qreal pageBarWidth = 0, qreal barHeight = 0);

    // Where a window whose frame is `frame` goes in `area`: where it is,
    // moved as little as it takes to lie within; at the area's top left
    // where it is larger.
    static QPoint placeWithin(QRect area, QRect frame);
    // Moves the window so that at `size` it lies within its screen's
    // available area, its frame included, if it does not already.
    Q_INVOKABLE static void keepOnScreen(QWindow* window, QSize size);
};
