// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the desktop asks for high contrast. The application sets it from
// what the desktop says (see DesktopAppearance); the theme then draws the
// graphs in stronger shades with an outline. In QML it is the singleton
// DesktopContrast.
class DesktopContrast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool high READ high WRITE setHigh NOTIFY highChanged)

public:
    explicit DesktopContrast(QObject* parent = nullptr);

    bool high() const { return m_high; }
    void setHigh(bool high);

signals:
    void highChanged();

private:
    bool m_high = false;
};
