#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the views need from C++ that belongs to no monitor: the named colours
// of the graphs and boxes, the system's fixed-pitch font and the bar graph's
// scale. The colours are fixed shades chosen to read on light and dark
// window backgrounds alike.
class Dashboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor gray READ gray CONSTANT)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)

public:
    explicit Dashboard(QObject* parent = nullptr);

    static QColor green() { return QColor(0x34, 0xc7, 0x59); }
    static QColor orange() { return QColor(0xff, 0x95, 0x00); }
    static QColor pink() { return QColor(0xff, 0x37, 0x5f); }
    static QColor purple() { return QColor(0xaf, 0x52, 0xde); }
    static QColor blue() { return QColor(0x0a, 0x84, 0xff); }
    static QColor gray() { return QColor(0x8e, 0x8e, 0x93); }
    const QString& monospaceFamily() const { return m_monospaceFamily; }

    // The value a full-height bar stands for, for a list of numbers as QML
    // holds it; fixedMax undefined (or null) means the graph scales to its
    // own values.
    Q_INVOKABLE static double computedMax(const QVariant& samples, const QVariant& fixedMax);

private:
    QString m_monospaceFamily;
};
