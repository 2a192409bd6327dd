#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <limits>

// A bar graph drawn as one item: its ground in a rounded outline, and,
// cut off at that outline, one bar per value, oldest on the left, all one width, 1 apart, standing
// on the bottom edge and scaled so that computedMax reaches the top. A new series repaints this one
// item; nothing is made or destroyed, and the renderer has one changed area per graph to draw
// instead of one per bar.
class BarPainter : public QQuickPaintedItem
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

    QList<QRectF> bars() const;
    // The index of the bar at x, in the item's coordinates: the bar whose
    // span, with the gap to its right, holds x; -1 outside the graph or
    // when there are no bars.
    Q_INVOKABLE int barAt(qreal x) const;

    void paint(QPainter* painter) override;

signals:
    void samplesChanged();
    void fixedMaxChanged();
    void computedMaxChanged();
    void colorChanged();
    void trackColorChanged();
    void barsChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void rescale();
    void barsMoved();

    QList<double> m_samples;
    double m_fixedMax = std::numeric_limits<double>::quiet_NaN();
    double m_computedMax = 1.0;
    QColor m_color;
    QColor m_trackColor;
};
