#pragma once

#include <QFont>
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
    QFont m_font;
};
