// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QQuickItem>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One line of plain text whose string changes often, like the figures the
// dashboard shows every second: laid out and drawn again only when its
// string, font or width changed. In a fixed-pitch font, where no pair of
// characters is kerned or joined, a new string is set from the glyphs of
// its characters, each shaped once and kept, with no text layout at all;
// other fonts and characters the font lacks go through Qt's text layout.
// It draws like Text, and takes the part of Text's API the dashboard uses.
class FigureLabel : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY leftPaddingChanged)
    // Qt.AlignLeft (the default), Qt.AlignHCenter or Qt.AlignRight.
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE
                   setHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    // How a line wider than the item is cut: Qt.ElideNone (the default)
    // lets it run past the edge.
    Q_PROPERTY(Qt::TextElideMode elide READ elide WRITE setElide NOTIFY elideChanged)
    // A line wider than the item is drawn in a smaller font, down to
    // minimumPixelSize, as Text's HorizontalFit does.
    Q_PROPERTY(bool shrinkToFit READ shrinkToFit WRITE setShrinkToFit NOTIFY shrinkToFitChanged)
    Q_PROPERTY(int minimumPixelSize READ minimumPixelSize WRITE setMinimumPixelSize NOTIFY
                   minimumPixelSizeChanged)
    // The pixel size the line is drawn at, after any shrinking.
    Q_PROPERTY(qreal drawnPixelSize READ drawnPixelSize NOTIFY drawnPixelSizeChanged)
    // Where a line wider than the item wraps: at each of these separators
    // ("  " between the figures' fields), then, for a part still too wide,
    // at single spaces. Empty (the default): the line never wraps. Lines
    // are shrunk (shrinkToFit) only when wrapping cannot make them fit.
    Q_PROPERTY(QString wrapAt READ wrapAt WRITE setWrapAt NOTIFY wrapAtChanged)
    // How many lines the item keeps room for: the most its text has needed
    // since its font, width or wrapping last changed, so that a figure
    // gaining or losing a digit does not make it grow and shrink again
    // from one second to the next.
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
    // The fewest lines the item is tall, to line up with labels beside it.
    Q_PROPERTY(int minimumLineCount READ minimumLineCount WRITE setMinimumLineCount NOTIFY
                   minimumLineCountChanged)

public:
    explicit FigureLabel(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal padding);
    Qt::Alignment horizontalAlignment() const { return m_alignment; }
    void setHorizontalAlignment(Qt::Alignment alignment);
    Qt::TextElideMode elide() const { return m_elide; }
    void setElide(Qt::TextElideMode mode);
    bool shrinkToFit() const { return m_shrinkToFit; }
    void setShrinkToFit(bool shrink);
    int minimumPixelSize() const { return m_minimumPixelSize; }
    void setMinimumPixelSize(int size);
    qreal drawnPixelSize() const { return m_drawnPixelSize; }
    QString wrapAt() const { return m_wrapAt; }
    void setWrapAt(const QString& separator);
    int lineCount() const { return m_lineCount; }
    int minimumLineCount() const { return m_minimumLineCount; }
    void setMinimumLineCount(int lines);

    // The glyph runs drawn, in the item's coordinates.
    QList<QGlyphRun> glyphRuns() const;

    // Tells a screen reader that the line shows. AT-SPI readers keep each
    // object's states from when they first asked, and Qt tells them of no
    // change when a scrolled page brings a line into view: a line out of
    // view then stays "not showing" to them, and Orca passes it over when
    // it reads the section that the focus enters.
    Q_INVOKABLE void tellShown();

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void leftPaddingChanged();
    void horizontalAlignmentChanged();
    void elideChanged();
    void shrinkToFitChanged();
    void minimumPixelSizeChanged();
    void drawnPixelSizeChanged();
    void wrapAtChanged();
    void lineCountChanged();
    void minimumLineCountChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void releaseResources() override;

private:
    struct Shaped
    {
        QList<QGlyphRun> runs;
        // What the glyphs cover, and how far the pen moved.
        qreal width = 0;
        qreal advance = 0;
    };
    struct Glyph
    {
        quint32 index = 0;
        qreal advance = 0;
        // How far the glyph reaches past its advance.
        qreal overhang = 0;
    };
    // The glyphs kept for one font.
    struct GlyphCache
    {
        QFont font;
        bool fixedPitch = false;
        QRawFont rawFont;
        QHash<char16_t, Glyph> glyphs;
        qreal ascent = 0;
        qreal lineHeight = 0;
    };

    // The font's cache, made anew when the font changed.
    GlyphCache& cacheFor(const QFont& font);
    Shaped shape(const QString& text, const QFont& font);
    bool shapeFromCache(const QString& text, GlyphCache& cache, Shaped& out);
    static Shaped shapeWithLayout(const QString& text, const QFont& font);
    // The line broken into lines no wider than `room`, at `separator`,
    // where it can be; `widest` is the widest line's width.
    QStringList wrapped(const QString& text, const QString& separator, const QFont& font,
                        qreal room, qreal* widest);
    // The lines set one under the other, each aligned in the item's width.
    Shaped stack(const QStringList& lines, const QFont& font, qreal room);
    void relayout();
    // Forgets the lines counted and the wrapping kept, when what they
    // depend on (other than the text) changed.
    void forgetLines();
    void setLineCount(int lines);
    void setImplicitLines();
    void repaint();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    qreal m_leftPadding = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Qt::TextElideMode m_elide = Qt::ElideNone;
    bool m_shrinkToFit = false;
    int m_minimumPixelSize = 12;
    qreal m_drawnPixelSize = 0;
    QString m_wrapAt;
    int m_lineCount = 1;
    int m_minimumLineCount = 1;
    // Set when what the line count depends on changed, other than the
    // text: the next layout counts its lines afresh.
    bool m_recountLines = true;
    // The last wrapping worked out, in a fixed-pitch font, where every
    // digit is as wide as another: a text that differs from it only in
    // its digits, as the figures do from one second to the next, breaks
    // at the same places, found with no new search.
    struct Wrapping
    {
        // The text with every digit a 0; empty when none is kept.
        QString pattern;
        QFont font;
        // Where each line starts in the text, and its length.
        QList<std::pair<qsizetype, qsizetype>> spans;
    };
    Wrapping m_wrapping;

    GlyphCache m_cache;
    GlyphCache m_shrunkCache;
    Shaped m_shaped;
    QPointF m_origin;
    // Whether the image node's texture, with renderers other than the
    // software one, must be painted again.
    bool m_dirty = true;
    // Set while relayout() runs: the width that its new implicit width
    // gives the item is the one it goes on to lay out for.
    bool m_layingOut = false;
};
