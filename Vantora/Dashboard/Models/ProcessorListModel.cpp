#include "ProcessorListModel.h"

#include "FigureText.h"
#include "SeriesMath.h"

ProcessorListModel::ProcessorListModel(QObject* parent) : QAbstractListModel(parent) {}

ProcessorListModel::Row ProcessorListModel::makeRow(qsizetype index, const QList<Sample>& history,
                                                    bool online)
{
    return Row{online ? FigureText::processorLabel(index, SeriesMath::latestValue(history))
                      : FigureText::offlineLabel(index),
               SeriesMath::values(history), online};
}

void ProcessorListModel::setHistory(const QList<QList<Sample>>& history, const QList<bool>& online)
{
    const auto isOnline = [&online](qsizetype i) { return i >= online.size() || online[i]; };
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
        Row row = makeRow(i, history[i], isOnline(i));
        if (row == m_rows[i])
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
            m_rows.append(makeRow(i, history[i], isOnline(i)));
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
    case OnlineRole:
        return row.online;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProcessorListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValuesRole, "values"}, {OnlineRole, "online"}};
}
