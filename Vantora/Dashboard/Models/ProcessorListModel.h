#pragma once

#include "Sample.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row per processor, in the monitor's processor order: its label
// ("3 - 47.50%") and the values of its history, or on a longer span its
// bars' means and peaks. Rows are inserted and
// removed only when the processor count changes; otherwise a new reading
// only changes the data of existing rows, so the views on them stay put.
class ProcessorListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by MonitorViewModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        LabelRole = Qt::UserRole + 1,
        ValuesRole,
        PeaksRole
    };

    explicit ProcessorListModel(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_rows.size()); }
    // Takes the monitor's per-processor histories.
    void setHistory(const QList<QList<Sample>>& history);
    // The labels from the monitor's histories, the bars from a longer
    // span: one list of means and one of peaks per processor.
    void setBars(const QList<QList<Sample>>& history, const QList<QList<double>>& means,
                 const QList<QList<double>>& peaks);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row
    {
        QString label;
        QList<double> values;
        QList<double> peaks;
    };
    QList<Row> m_rows;
};
