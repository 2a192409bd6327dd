/*
 * Settles on one fixed-pitch font at construction and hands out copies of it at the pixel sizes
 * asked for. Since the member font is not changed afterwards, sizing and measuring work on copies.
 */
#include "FixedFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

FixedFont::FixedFont(QObject* parent) : QObject(parent), m_font(resolve()) {}

QFont FixedFont::sized(int pixelSize) const
{
    QFont font = m_font;
    // Qt takes no pixel size of zero or less, so such a request keeps the resolved font's own
    // size.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

int FixedFont::fittingPixelSize(const QStringList& texts, qreal width, int largest,
                                int smallest) const
{
    QFont font = m_font;
    // The smallest size is not measured, being the answer either way: from 14 down to 10, sizes 14
    // to 11 are tried.
    for (int size = largest; size > smallest; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        bool fits = true;
        for (const QString& text : texts) {
            if (metrics.horizontalAdvance(text) > width) {
                fits = false;
                break;
            }
        }
        if (fits)
            return size;
    }
    return smallest;
}

QFont FixedFont::resolve()
{
    return resolve(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QFont FixedFont::resolve(QFont font)
{
    font.setStyleHint(QFont::Monospace);
    // QFontInfo describes the font actually matched, not the one requested, so a proportional
    // substitute shows up here.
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
