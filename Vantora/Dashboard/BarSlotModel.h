#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// A list of `count` empty rows, one per bar position of a graph. Changing
// the count inserts or removes rows at the end only, so a view over it
// keeps the items it has and makes or drops just the difference; a plain
// integer model would rebuild them all.
class BarSlotModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)

public:
    explicit BarSlotModel(QObject* parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void countChanged();

private:
    int m_count = 0;
};
