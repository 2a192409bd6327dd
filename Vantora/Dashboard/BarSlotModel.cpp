/*
 * Holds a row count and no row data, and tells attached views exactly which trailing rows come or
 * go when the count changes.
 */
#include "BarSlotModel.h"

#include <algorithm>

BarSlotModel::BarSlotModel(QObject* parent) : QAbstractListModel(parent) {}

void BarSlotModel::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    if (count > m_count) {
        // Row ranges are inclusive: going from 3 to 5 inserts rows 3 to 4.
        beginInsertRows(QModelIndex(), m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), count, m_count - 1);
        m_count = count;
        endRemoveRows();
    }
    emit countChanged();
}

int BarSlotModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant BarSlotModel::data(const QModelIndex&, int) const
{
    return {};
}
