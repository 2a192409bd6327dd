// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Colour contrast as WCAG 2 measures it, for lines and marks that must
// stand out from the window in light and dark themes alike. In QML it is
// the singleton Contrast.
class Contrast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Contrast(QObject* parent = nullptr);

    // The relative luminance of an opaque colour, 0 (black) to 1 (white).
    static double luminance(const QColor& color);
    // The contrast ratio of two colours, 1 to 21; each is first laid over
    // the other's opaque form when it is translucent.
    Q_INVOKABLE static double ratio(const QColor& a, const QColor& b);
    // A translucent colour laid over an opaque one.
    Q_INVOKABLE static QColor over(const QColor& top, const QColor& bottom);
    // `start`, or the first mix of it toward `toward`, in tenths, that
    // reaches `minimum` against `ground`; `toward` when none does.
    Q_INVOKABLE static QColor atLeast(const QColor& start, const QColor& toward,
                                      const QColor& ground, double minimum);
    // The same hue as `color`, darkened on a light ground or lightened on a
    // dark one just as far as it takes to reach `minimum` against
    // `ground` (laid over `behind` when translucent); `color` itself when
    // it reaches it already.
    Q_INVOKABLE static QColor strongVariant(const QColor& color, const QColor& ground,
                                            const QColor& behind, double minimum);
};
