// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ThemeIcon.h"

#include <QPainter>

// Looks an icon up when its name is set, keeps it, and paints the kept icon on each repaint.
ThemeIcon::ThemeIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ThemeIcon::setName(const QString& name)
{
    if (name == m_name)
        return;
    // found() reads m_icon, so the old answer must be taken before the icon is replaced.
    const bool wasFound = found();
    m_name = name;
    m_icon = name.isEmpty() || !QIcon::hasThemeIcon(name) ? QIcon() : QIcon::fromTheme(name);
    emit nameChanged();
    if (found() != wasFound)
        emit foundChanged();
    update();
}

void ThemeIcon::paint(QPainter* painter)
{
    if (m_icon.isNull())
        return;
    m_icon.paint(painter, boundingRect().toAlignedRect());
}
