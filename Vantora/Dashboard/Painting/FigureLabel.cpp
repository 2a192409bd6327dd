// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FigureLabel.h"

#include "LabelRenderNode.h"
#include "PaintedNode.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

// Turns a string into positioned glyph runs and hands them to the scene graph, redoing a stage
// only when its inputs changed. A change to the text, font or fitting options runs relayout(),
// which shapes, wraps, shrinks, elides and aligns, stores the runs and their origin, then calls
// repaint(); updatePaintNode() later builds a node from them. Setters other than the text's whose
// value decides where lines break call forgetLines() first, since relayout() otherwise may reuse
// the kept wrapping and never lowers the line count.
FigureLabel::FigureLabel(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    relayout();
}

void FigureLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    relayout();
}

void FigureLabel::setFont(const QFont& font)
{
    // Font equality ignores which attributes were set explicitly, so the resolve masks are
    // compared too; a font differing only there would otherwise be dropped.
    if (font == m_font && font.resolveMask() == m_font.resolveMask())
        return;
    m_font = font;
    emit fontChanged();
    forgetLines();
    relayout();
}

void FigureLabel::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    // Colour plays no part in shaping, so the stored runs stay valid and only the drawing is
    // redone.
    repaint();
}

void FigureLabel::setLeftPadding(qreal padding)
{
    if (padding == m_leftPadding)
        return;
    m_leftPadding = padding;
    emit leftPaddingChanged();
    forgetLines();
    relayout();
}

void FigureLabel::setHorizontalAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    emit horizontalAlignmentChanged();
    // The kept wrapping survives this: it holds only where lines start and end, and stack() aligns
    // them anew at each layout.
    relayout();
}

void FigureLabel::setElide(Qt::TextElideMode mode)
{
    if (mode == m_elide)
        return;
    m_elide = mode;
    emit elideChanged();
    relayout();
}

void FigureLabel::setShrinkToFit(bool shrink)
{
    if (shrink == m_shrinkToFit)
        return;
    m_shrinkToFit = shrink;
    emit shrinkToFitChanged();
    forgetLines();
    relayout();
}

void FigureLabel::setMinimumPixelSize(int size)
{
    if (size == m_minimumPixelSize)
        return;
    m_minimumPixelSize = size;
    emit minimumPixelSizeChanged();
    forgetLines();
    relayout();
}

void FigureLabel::setWrapAt(const QString& separator)
{
    if (separator == m_wrapAt)
        return;
    m_wrapAt = separator;
    emit wrapAtChanged();
    forgetLines();
    relayout();
}

void FigureLabel::setMinimumLineCount(int lines)
{
    // Clamped before the comparison, so asking for 0 on a label that already has 1 changes and
    // emits nothing.
    lines = std::max(1, lines);
    if (lines == m_minimumLineCount)
        return;
    m_minimumLineCount = lines;
    emit minimumLineCountChanged();
    setImplicitLines();
}

// Has to run before relayout(), which reads the flag and clears it. The emptied pattern marks the
// wrapping as absent.
void FigureLabel::forgetLines()
{
    m_recountLines = true;
    m_wrapping = Wrapping();
}

void FigureLabel::setLineCount(int lines)
{
    if (lines == m_lineCount)
        return;
    m_lineCount = lines;
    emit lineCountChanged();
}

void FigureLabel::setImplicitLines()
{
    // Measured in the item's own font even when the text is drawn smaller, so shrinking does not
    // alter the height. With 1 line, a minimum of 2 and a line height of 16.25, the item asks for
    // 33 pixels (32.5 rounded up).
    const int lines = std::max(m_lineCount, m_minimumLineCount);
    setImplicitHeight(std::ceil(lines * cacheFor(m_font).lineHeight));
}

// Trying several smaller sizes rebuilds m_shrunkCache at each one, while m_cache keeps the glyphs
// of the item's font. The reference names a slot, not a font: a later call with another font may
// refill it.
FigureLabel::GlyphCache& FigureLabel::cacheFor(const QFont& font)
{
    GlyphCache& cache = font == m_font ? m_cache : m_shrunkCache;
    // A positive line height tells a filled slot from a fresh one, whose default font could equal
    // the one asked for.
    if (cache.lineHeight > 0 && cache.font == font)
        return cache;
    cache = GlyphCache();
    cache.font = font;
    cache.fixedPitch = QFontInfo(font).fixedPitch();
    // The line's metrics as the text layout gives them, for one digit.
    QTextLayout probe(QStringLiteral("0"), font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    probe.endLayout();
    cache.ascent = line.ascent();
    cache.lineHeight = line.height();
    const QList<QGlyphRun> runs = probe.glyphRuns();
    if (!runs.isEmpty())
        cache.rawFont = runs.constFirst().rawFont();
    return cache;
}

// Sets the text by adding up kept advances. On false, `out` is untouched and the caller must use
// the text layout; glyphs learned before the failing character stay cached.
bool FigureLabel::shapeFromCache(const QString& text, GlyphCache& cache, Shaped& out)
{
    if (!cache.fixedPitch || !cache.rawFont.isValid())
        return false;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0, overhang = 0;
    for (const QChar c : text) {
        auto found = cache.glyphs.constFind(c.unicode());
        if (found == cache.glyphs.constEnd()) {
            // A character met for the first time: shaped twice in a row, to
            // learn its glyph and its advance, and kept when it makes one
            // glyph of the line's own font.
            if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Control)
                return false;
            // The distance between the two copies is the advance. If they sit at 0 and 8 and one
            // alone is 8.5 wide, the advance is 8 and the overhang 0.5; two such characters then
            // measure 16.5.
            const Shaped twice = shapeWithLayout(QString(2, c), cache.font);
            if (twice.runs.size() != 1 || twice.runs[0].glyphIndexes().size() != 2 ||
                twice.runs[0].rawFont() != cache.rawFont)
                return false;
            const QList<QPointF> at = twice.runs[0].positions();
            const qreal advance = at[1].x() - at[0].x();
            found = cache.glyphs.insert(
                c.unicode(), Glyph{twice.runs[0].glyphIndexes()[0], advance,
                                   shapeWithLayout(QString(c), cache.font).width - advance});
        }
        indexes.append(found->index);
        positions.append(QPointF(x, cache.ascent));
        x += found->advance;
        // Overwritten at each character, because only the last glyph can reach past the end of the
        // line.
        overhang = found->overhang;
    }
    out.runs.clear();
    out.advance = x;
    out.width = x + overhang;
    if (!indexes.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(cache.rawFont);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        out.runs.append(run);
    }
    return true;
}

FigureLabel::Shaped FigureLabel::shapeWithLayout(const QString& text, const QFont& font)
{
    Shaped out;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The widest limit a float holds keeps the text whole, so the natural width is what the text
    // needs, whatever the item offers.
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<float>::max());
    layout.endLayout();
    out.runs = layout.glyphRuns();
    out.width = line.isValid() ? line.naturalTextWidth() : 0;
    out.advance = line.isValid() ? line.horizontalAdvance() : 0;
    return out;
}

FigureLabel::Shaped FigureLabel::shape(const QString& text, const QFont& font)
{
    Shaped out;
    if (shapeFromCache(text, cacheFor(font), out))
        return out;
    return shapeWithLayout(text, font);
}

// Fills lines greedily, measuring each candidate line whole. With 8-pixel characters, no overhang
// and 96 pixels of room, "12 MB  34 MB  56 MB" split at two spaces gives "12 MB  34 MB" (12
// characters, exactly 96) and then "56 MB".
QStringList FigureLabel::wrapped(const QString& text, const QString& separator, const QFont& font,
                                 qreal room, qreal* widest)
{
    QStringList lines;
    *widest = 0;
    // Parts joined by `glue` while the line fits; a part too wide alone is
    // broken at its spaces when `splitWider` is set.
    const auto fill = [&](const auto& self, const QStringList& parts, const QString& glue,
                          bool splitWider) -> void {
        QString line;
        qreal lineWidth = 0;
        // Ends the current line, if there is one, and counts it towards the widest.
        const auto place = [&] {
            if (line.isEmpty())
                return;
            lines.append(line);
            *widest = std::max(*widest, lineWidth);
            line.clear();
        };
        for (const QString& part : parts) {
            const qreal partWidth = shape(part, font).width;
            if (splitWider && partWidth > room && part.contains(u' ')) {
                // The pending line must be stored before the words of the wide part, or the lines
                // would come out of order.
                place();
                // The words are not split further. One wider than the room gets its own line and
                // pushes `widest` past the room, which is how relayout() knows to shrink.
                self(self, part.split(u' ', Qt::SkipEmptyParts), QStringLiteral(" "), false);
                continue;
            }
            if (line.isEmpty()) {
                line = part;
                lineWidth = partWidth;
                continue;
            }
            const QString joined = line + glue + part;
            const qreal joinedWidth = shape(joined, font).width;
            if (joinedWidth <= room) {
                line = joined;
                lineWidth = joinedWidth;
            } else {
                place();
                line = part;
                lineWidth = partWidth;
            }
        }
        place();
    };
    fill(fill, text.split(separator, Qt::SkipEmptyParts), separator, separator != u" ");
    // A text made only of separators still yields one empty line, so the line count never falls to
    // 0.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

FigureLabel::Shaped FigureLabel::stack(const QStringList& lines, const QFont& font, qreal room)
{
    const qreal lineHeight = cacheFor(font).lineHeight;
    Shaped out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Shaped line = shape(lines[i], font);
        // Wrapping can leave a line too wide, when one word does not fit even at the size settled
        // on; only such lines are cut.
        if (m_elide != Qt::ElideNone && line.width > room)
            line = shapeWithLayout(QFontMetricsF(font).elidedText(lines[i], m_elide, room), font);
        // Each line aligned on its own, as the single line is below.
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = std::trunc((room - line.advance) * 32) / 64;
        else if (m_alignment & Qt::AlignRight)
            x = room - line.advance;
        const QPointF offset(x, static_cast<qreal>(i) * lineHeight);
        for (QGlyphRun run : std::as_const(line.runs)) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p += offset;
            // The run is a copy, shifted from its own line's coordinates to those of the whole
            // stack.
            run.setPositions(positions);
            out.runs.append(run);
        }
        out.width = std::max(out.width, x + line.width);
        out.advance = std::max(out.advance, x + line.advance);
    }
    return out;
}

void FigureLabel::relayout()
{
    Shaped shaped = shape(m_text, m_font);
    // An item sized by its implicit width takes the new width at once;
    // what follows reads it, so the change need not lay the line out again.
    m_layingOut = true;
    // The width of the unwrapped, unshrunk line: what the text would like, not what it ends up
    // taking.
    setImplicitWidth(shaped.width + m_leftPadding);
    m_layingOut = false;

    QFont font = m_font;
    // True only for a width set explicitly. An item that follows its implicit width has nothing to
    // be fitted into, so it is not wrapped, shrunk or elided.
    const bool bounded = widthValid();
    const qreal room = width() - m_leftPadding;
    int lines = 1;
    QPointF origin;
    if (!m_wrapAt.isEmpty() && bounded && shaped.width > room) {
        // Wrapped first; shrunk only as far as a part too wide for any
        // line needs.
        QString pattern;
        // "10  25" becomes "00  00". Elsewhere digits may differ in width, so the pattern stays
        // empty and the search runs each time.
        if (cacheFor(m_font).fixedPitch) {
            pattern = m_text;
            for (QChar& c : pattern) {
                if (c >= u'1' && c <= u'9')
                    c = u'0';
            }
        }
        QStringList parts;
        // Equal patterns mean equal lengths, so the kept positions cut the new text correctly, and
        // the font reached by shrinking is reused with them. Anything else the breaks depend on
        // must go through forgetLines().
        if (!pattern.isEmpty() && pattern == m_wrapping.pattern) {
            font = m_wrapping.font;
            for (const auto& [start, length] : std::as_const(m_wrapping.spans))
                parts.append(m_text.mid(start, length));
        } else {
            // A font set in points has no pixel size of its own, so the resolved one is the
            // starting point.
            int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
            qreal widest = 0;
            parts = wrapped(m_text, m_wrapAt, font, room, &widest);
            // Every size wraps afresh, since smaller glyphs may fit more parts on a line. From 14
            // with a minimum of 12, it tries 13 and 12 and stops there even if a line is still too
            // wide.
            while (m_shrinkToFit && widest > room && size > m_minimumPixelSize) {
                font.setPixelSize(--size);
                parts = wrapped(m_text, m_wrapAt, font, room, &widest);
            }
            m_wrapping = Wrapping{pattern, font, {}};
            qsizetype from = 0;
            for (const QString& part : std::as_const(parts)) {
                // Searching from the end of the last line keeps equal lines apart: in "5 MB  5 MB"
                // the second is found at 6, not again at 0.
                from = m_text.indexOf(part, from);
                if (from < 0) {
                    // Words rejoined across odd spacing: not kept.
                    m_wrapping = Wrapping();
                    break;
                }
                m_wrapping.spans.append({from, part.size()});
                from += part.size();
            }
        }
        lines = static_cast<int>(parts.size());
        shaped = stack(parts, font, room);
        // stack() has already aligned each line within the room, so only the padding is left to
        // add.
        origin = QPointF(m_leftPadding, 0);
    } else {
        if (m_shrinkToFit && bounded && shaped.width > room) {
            int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
            while (size > m_minimumPixelSize && shaped.width > room) {
                font.setPixelSize(--size);
                shaped = shape(m_text, font);
            }
        }
        // Comes after shrinking, so text is cut only when the smallest allowed size is still too
        // wide.
        if (m_elide != Qt::ElideNone && bounded && shaped.width > room)
            shaped = shapeWithLayout(QFontMetricsF(font).elidedText(m_text, m_elide, room), font);

        // Aligned as Qt's text layout aligns a line: by its advance, to
        // 1/64 of a pixel.
        qreal x = m_leftPadding;
        // Times 32, cut to a whole number, over 64 is half the free space: 60 free pixels give
        // 1920 / 64 = 30.
        if (m_alignment & Qt::AlignHCenter)
            x += std::trunc((room - shaped.advance) * 32) / 64;
        else if (m_alignment & Qt::AlignRight)
            x = width() - shaped.advance;
        origin = QPointF(x, 0);
    }
    // Without a recount the number only grows: a text that drops from two lines to one leaves it
    // at 2.
    setLineCount(m_recountLines ? lines : std::max(m_lineCount, lines));
    m_recountLines = false;
    setImplicitLines();

    const qreal drawnSize = QFontInfo(font).pixelSize();
    if (drawnSize != m_drawnPixelSize) {
        m_drawnPixelSize = drawnSize;
        emit drawnPixelSizeChanged();
    }

    // Runs and origin are all that is drawn from a layout, so when both are unchanged no repaint
    // is scheduled.
    if (origin == m_origin && shaped.runs == m_shaped.runs)
        return;
    m_shaped = std::move(shaped);
    m_origin = origin;
    repaint();
}

void FigureLabel::repaint()
{
    m_dirty = true;
    update();
}

QList<QGlyphRun> FigureLabel::glyphRuns() const
{
    QList<QGlyphRun> out;
    // Works on copies; m_shaped stays relative to m_origin, which updatePaintNode() passes along
    // separately.
    for (QGlyphRun run : m_shaped.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += m_origin;
        run.setPositions(positions);
        out.append(run);
    }
    return out;
}

void FigureLabel::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() == oldGeometry.width())
        return;
    // Done even while relayout() is running: the width changes before it looks at the wrapping and
    // the recount flag, so it goes on with both reset for the new width.
    forgetLines();
    if (!m_layingOut)
        relayout();
}

QSGNode* FigureLabel::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // Returning null without deleting the old node would leak it.
    if (m_shaped.runs.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    // What the glyphs cover, which may reach past the item's edges.
    QRectF bounds(0, 0, width(), height());
    for (const QGlyphRun& run : m_shaped.runs)
        bounds |= run.boundingRect().translated(m_origin).toAlignedRect();

    if (PaintedNode::drawsIntoWindow(window())) {
        // The cast relies on drawsIntoWindow() answering alike for as long as this node lives, as
        // the other branch makes a different type.
        auto* node = static_cast<LabelRenderNode*>(oldNode);
        if (!node)
            node = new LabelRenderNode(window());
        if (node->setContent(m_shaped.runs, m_origin, m_color, bounds))
            node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }

    QSGImageNode* node = PaintedNode::imageNode(window(), oldNode);
    // A clean texture is kept, so an update that changed neither glyphs nor colour only places the
    // node again.
    if (m_dirty || !node->texture()) {
        PaintedNode::paintTexture(node, window(), bounds.size(), [&](QPainter* painter) {
            // Glyphs may start left of or above the item. Bounds beginning at -2 are shifted by 2
            // to land on the texture's edge, and setRect() below puts them back in place.
            painter->translate(-bounds.topLeft());
            LabelRenderNode::paint(painter, m_shaped.runs, m_origin, m_color);
        });
    }
    node->setRect(bounds);
    m_dirty = false;
    return node;
}

void FigureLabel::releaseResources()
{
    // Makes the next updatePaintNode() paint the texture anew instead of relying on one from
    // before the release.
    m_dirty = true;
}

void FigureLabel::tellShown()
{
    // The event is built only while an accessibility client is active, and not for an item that is
    // hidden.
    if (!QAccessible::isActive() || !isVisible())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
