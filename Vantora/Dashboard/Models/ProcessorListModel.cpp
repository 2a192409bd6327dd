#include "ProcessorListModel.h"

#include "FigureText.h"
#include "SeriesMath.h"

ProcessorListModel::ProcessorListModel(QObject* parent) : QAbstractListModel(parent) {}

void ProcessorListModel::setHistory(const QList<QList<Sample>>& history)
{
    QList<QList<double>> values;
    values.reserve(history.size());
    for (const QList<Sample>& series : history)
        values.append(SeriesMath::values(series));
    setBars(history, values, {});
}

void ProcessorListModel::setBars(const QList<QList<Sample>>& history,
                                 const QList<QList<double>>& means,
                                 const QList<QList<double>>& peaks)
{
    const auto rowAt = [&](qsizetype i) {
        return Row{FigureText::processorLabel(i, SeriesMath::latestValue(history[i])),
                   i < means.size() ? means[i] : QList<double>(),
                   i < peaks.size() ? peaks[i] : QList<double>()};
    };
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = history.size();

    if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), static_cast<int>(newCount), static_cast<int>(oldCount - 1));
        m_rows.resize(newCount);
        endRemoveRows();
    }

    // Rows that stay: change their data in place.
    qsizetype firstChanged = -1, lastChanged = -1;
    for (qsizetype i = 0; i < std::min(oldCount, newCount); ++i) {
        Row row = rowAt(i);
        if (row.label == m_rows[i].label && row.values == m_rows[i].values &&
            row.peaks == m_rows[i].peaks)
            continue;
        m_rows[i] = std::move(row);
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    if (firstChanged >= 0)
        emit dataChanged(index(static_cast<int>(firstChanged)),
                         index(static_cast<int>(lastChanged)));

    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), static_cast<int>(oldCount), static_cast<int>(newCount - 1));
        for (qsizetype i = oldCount; i < newCount; ++i)
            m_rows.append(rowAt(i));
        endInsertRows();
    }

    if (newCount != oldCount)
        emit countChanged();
}

int ProcessorListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProcessorListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case ValuesRole:
        return QVariant::fromValue(row.values);
    case PeaksRole:
        return QVariant::fromValue(row.peaks);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProcessorListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValuesRole, "values"}, {PeaksRole, "peaks"}};
}
