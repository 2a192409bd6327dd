// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The desktop's interface font and how large it is against the size the
// dashboard's text was laid out for, following it as it changes: GNOME's
// font and text scaling (applied to the application's font by the app),
// KDE's and qt6ct's font (applied by Qt's platform theme). The views size
// their text by `scale`; their graphs keep their sizes. In QML it is the
// singleton DesktopFont.
class DesktopFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont font READ font NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)

public:
    // The point size that the dashboard's text sizes are made for: Qt's
    // own default interface font, 9 points.
    static constexpr double referencePoints = 9.0;

    explicit DesktopFont(QObject* parent = nullptr);

    QFont font() const { return m_font; }
    double scale() const { return m_scale; }

    // How large a font is against the reference, held between 0.75 and 3
    // so that an odd setting leaves the window usable.
    static double scaleOf(const QFont& font);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QFont m_font;
    double m_scale = 1.0;
};
