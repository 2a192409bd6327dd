// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopFont.h"

#include <QEvent>
#include <QGuiApplication>

#include <algorithm>

DesktopFont::DesktopFont(QObject* parent) : QObject(parent)
{
    update();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

double DesktopFont::scaleOf(const QFont& font)
{
    // A font set by its pixel size has no point size: a point is 4/3 of a
    // pixel at the 96 dots per inch that Qt counts logical pixels in.
    const double points = font.pointSizeF() > 0  ? font.pointSizeF()
                          : font.pixelSize() > 0 ? font.pixelSize() * 0.75
                                                 : referencePoints;
    return std::clamp(points / referencePoints, 0.75, 3.0);
}

bool DesktopFont::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationFontChange && watched == QCoreApplication::instance())
        update();
    return QObject::eventFilter(watched, event);
}

void DesktopFont::update()
{
    const QFont font = QGuiApplication::font();
    const double scale = scaleOf(font);
    if (font == m_font && scale == m_scale)
        return;
    m_font = font;
    m_scale = scale;
    emit changed();
}
