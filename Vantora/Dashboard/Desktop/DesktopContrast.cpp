// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopContrast.h"

DesktopContrast::DesktopContrast(QObject* parent) : QObject(parent) {}

void DesktopContrast::setHigh(bool high)
{
    if (high == m_high)
        return;
    m_high = high;
    emit highChanged();
}
