// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FixedFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

// Picks one fixed-pitch font at construction and answers size and fitting questions about it.
// fittingPixelSize() measures through advance(), which asks digitsAlike() whether digits may be
// merged and remembers widths by size and pattern. The font never changes afterwards, so those
// remembered answers stay valid.
FixedFont::FixedFont(QObject* parent) : QObject(parent), m_font(resolve()) {}

QFont FixedFont::sized(int pixelSize) const
{
    // A size of 0 or less leaves the resolved font's own size.
    QFont font = m_font;
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

int FixedFont::fittingPixelSize(const QStringList& texts, qreal width, int largest,
                                int smallest) const
{
    // The smallest size is returned unmeasured: from 16 to 12, only 16 to 13 are tried. With no
    // texts, the first size tried fits.
    for (int size = largest; size > smallest; --size) {
        bool fits = true;
        for (const QString& text : texts) {
            if (advance(text, size) > width) {
                fits = false;
                break;
            }
        }
        if (fits)
            return size;
    }
    return smallest;
}

qreal FixedFont::advance(const QString& text, int pixelSize) const
{
    QString pattern = text;
    // "128 MB" and "345 MB" both become "000 MB" and share one entry; when digits differ in width,
    // the text itself is the key.
    if (digitsAlike(pixelSize)) {
        for (QChar& c : pattern) {
            if (c >= u'1' && c <= u'9')
                c = u'0';
        }
    }
    const std::pair<int, QString> key(pixelSize, pattern);
    const auto found = m_widths.constFind(key);
    if (found != m_widths.constEnd())
        return *found;
    if (m_widths.size() >= widthCacheLimit)
        m_widths.clear();
    const qreal measured = QFontMetricsF(sized(pixelSize)).horizontalAdvance(pattern);
    m_widths.insert(key, measured);
    return measured;
}

bool FixedFont::digitsAlike(int pixelSize) const
{
    const auto found = m_digitsAlike.constFind(pixelSize);
    if (found != m_digitsAlike.constEnd())
        return *found;
    const QFont font = sized(pixelSize);
    const QFontMetricsF metrics(font);
    bool alike = QFontInfo(font).fixedPitch();
    const qreal zero = metrics.horizontalAdvance(u'0');
    // Starts at "0" so that it too is checked for being in the font; stops at the first digit that
    // fails.
    for (char16_t digit = u'0'; alike && digit <= u'9'; ++digit)
        alike = metrics.inFont(QChar(digit)) && metrics.horizontalAdvance(QChar(digit)) == zero;
    m_digitsAlike.insert(pixelSize, alike);
    return alike;
}

QFont FixedFont::resolve()
{
    return resolve(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QFont FixedFont::resolve(QFont font)
{
    font.setStyleHint(QFont::Monospace);
    // QFontInfo describes the font actually matched, which may differ from the one requested.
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
    // With no fixed-pitch family found, the result may be proportional; digitsAlike() then says no
    // and texts are measured unmerged.
    return font;
}
