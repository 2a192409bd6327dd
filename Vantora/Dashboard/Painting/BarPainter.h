// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BarPicture.h"

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <limits>

// A bar graph drawn as one item: its ground in a rounded outline, and,
// cut off at that outline, one bar per value, oldest on the left, all one
// width, 1 apart, standing on the bottom edge and scaled so that
// computedMax reaches the top. Given the colour behind it (backColor), it
// paints that colour into its corners and is opaque, so that the renderer
// draws nothing beneath it. A new series that moves no bar by a pixel
// draws nothing at all.
class BarPainter : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> samples READ samples WRITE setSamples NOTIFY samplesChanged)
    // The value of a full-height bar; NaN (the default) scales the graph to
    // its largest value.
    Q_PROPERTY(double fixedMax READ fixedMax WRITE setFixedMax NOTIFY fixedMaxChanged)
    // The value that the top edge stands for: fixedMax when set, whatever
    // its sign, else the largest value, else 1.
    Q_PROPERTY(double computedMax READ computedMax NOTIFY computedMaxChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The graph's own ground, inside its rounded outline.
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    // What lies behind the graph and shows through its corners; unset, the
    // corners are left as they are and the graph is not opaque.
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    // A line that runs behind the graph's left or right edge, such as its
    // section's outline, to show there as it would through the ground:
    // its colour and the edges (Qt.LeftEdge, Qt.RightEdge) it runs behind.
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)
    Q_PROPERTY(Qt::Edges lineEdges READ lineEdges WRITE setLineEdges NOTIFY lineEdgesChanged)
    // The bar to mark as picked (see BarPicture), -1 for none, and the
    // colour of its frame.
    Q_PROPERTY(int markedIndex READ markedIndex WRITE setMarkedIndex NOTIFY markedIndexChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY markColorChanged)
    // A one-pixel line round the graph's ground; unset, none.
    Q_PROPERTY(
        QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    // Where each bar is drawn, left to right, in the item's coordinates.
    Q_PROPERTY(QList<QRectF> bars READ bars NOTIFY barsChanged)

public:
    explicit BarPainter(QQuickItem* parent = nullptr);

    QList<double> samples() const { return m_samples; }
    void setSamples(const QList<double>& samples);
    double fixedMax() const { return m_fixedMax; }
    void setFixedMax(double fixedMax);
    double computedMax() const { return m_computedMax; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);
    Qt::Edges lineEdges() const { return m_lineEdges; }
    void setLineEdges(Qt::Edges edges);

    int markedIndex() const { return m_markedIndex; }
    void setMarkedIndex(int index);
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor& color);
    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor& color);

    QList<QRectF> bars() const { return m_bars; }
    // Whether `after` is `before` with one more reading at its newest end:
    // one value appended, or, once the series is full, the oldest dropped
    // as well.
    static bool movedOnByOne(const QList<double>& before, const QList<double>& after);
    // The index of the bar at x, in the item's coordinates: the bar whose
    // span, with the gap to its right, holds x; -1 outside the graph or
    // when there are no bars.
    Q_INVOKABLE int barAt(qreal x) const;

signals:
    void samplesChanged();
    void fixedMaxChanged();
    void computedMaxChanged();
    void colorChanged();
    void trackColorChanged();
    void backColorChanged();
    void lineColorChanged();
    void lineEdgesChanged();
    void barsChanged();
    void markedIndexChanged();
    void markColorChanged();
    void outlineColorChanged();
    // The samples moved on by one reading (see movedOnByOne), after
    // samplesChanged.
    void movedOn();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void releaseResources() override;

private:
    void rescale();
    // Lays the bars out again; repaints only when one moved.
    void relayout();
    BarPicture picture() const;

    QList<double> m_samples;
    double m_fixedMax = std::numeric_limits<double>::quiet_NaN();
    double m_computedMax = 1.0;
    QColor m_color;
    QColor m_trackColor;
    QColor m_backColor;
    QColor m_lineColor;
    Qt::Edges m_lineEdges;
    int m_markedIndex = -1;
    QColor m_markColor;
    QColor m_outlineColor;
    QList<QRectF> m_bars;
    // What the texture of the image node shows, with renderers other than
    // the software one.
    BarPicture m_textured;
};
