// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The desktop theme's icon of a name ("firefox"), painted to fill the
// item; nothing where the theme has no icon of that name.
class ThemeIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Whether the theme has an icon of the name.
    Q_PROPERTY(bool found READ found NOTIFY foundChanged)

public:
    explicit ThemeIcon(QQuickItem* parent = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    bool found() const { return !m_icon.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void foundChanged();

private:
    QString m_name;
    QIcon m_icon;
};
