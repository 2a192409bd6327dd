// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The desktop's fixed-pitch font for the figures, as a font rather than a
// family name. When the family that the desktop names is not installed
// (Qt would then substitute a proportional face), an installed fixed-pitch
// family takes its place.
class FixedFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont font READ font CONSTANT)

public:
    explicit FixedFont(QObject* parent = nullptr);

    QFont font() const { return m_font; }

    // The font at the given pixel size, for a Text's `font`.
    Q_INVOKABLE QFont sized(int pixelSize) const;
    // The largest pixel size from `largest` down to `smallest` at which
    // every one of the texts fits in `width` on one line; `smallest` when
    // none does.
    Q_INVOKABLE int fittingPixelSize(const QStringList& texts, qreal width, int largest,
                                     int smallest) const;

    // The system's fixed font, or, when that comes out proportional, the
    // same font in the first installed fixed-pitch family.
    static QFont resolve();
    // The same for a given font: it, when it comes out fixed-pitch, else
    // the generic "monospace", else the first installed fixed-pitch family.
    static QFont resolve(QFont preferred);

private:
    // The width of a text at a pixel size. fittingPixelSize runs whenever
    // a summary line changes, about every second, and shaping each line
    // at each size was the better part of a pass's work. The lines change
    // mostly in their digits, which the fixed font draws all one width; so
    // a text is measured as its pattern, every digit a 0, and each pattern
    // is shaped once a size.
    qreal advance(const QString& text, int pixelSize) const;
    // Whether every digit is as wide as "0" at the size (the font's own
    // digits, not a substitute's).
    bool digitsAlike(int pixelSize) const;

    QFont m_font;
    // Emptied when full, which the few patterns of the summary lines never
    // make it.
    static constexpr qsizetype widthCacheLimit = 256;
    mutable QHash<std::pair<int, QString>, qreal> m_widths;
    mutable QHash<int, bool> m_digitsAlike;
};
