#pragma once

#include <QFont>
#include <QObject>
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

    // The system's fixed font, or, when that comes out proportional, the
    // same font in the first installed fixed-pitch family.
    static QFont resolve();

private:
    QFont m_font;
};
