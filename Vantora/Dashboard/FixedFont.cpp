#include "FixedFont.h"

#include <QFontDatabase>
#include <QFontInfo>

FixedFont::FixedFont(QObject* parent) : QObject(parent), m_font(resolve()) {}

QFont FixedFont::resolve()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    if (QFontInfo(font).fixedPitch())
        return font;
    // Try the generic name first (fontconfig's choice), then any installed
    // fixed-pitch family.
    font.setFamilies({QStringLiteral("monospace")});
    if (QFontInfo(font).fixedPitch())
        return font;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) {
            font.setFamilies({family});
            return font;
        }
    }
    return font;
}
