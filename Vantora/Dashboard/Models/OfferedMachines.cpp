// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OfferedMachines.h"

#include "NameOrder.h"

#include <algorithm>

// Keeps three lists in step: the offered instances, sorted once on arrival; a tick for each at the
// same place; and the ascending places of those that pass the filter. A model row is a place in
// the third list, so reading or ticking by row goes through it to reach the other two. Filtering
// rebuilds only that third list, which is why ticks outlast it. A new offer replaces all three.
void OfferedMachines::setOffered(QList<MachineService::Offered> offered)
{
    NameOrder order;
    std::stable_sort(offered.begin(), offered.end(),
                     [&](const MachineService::Offered& a, const MachineService::Offered& b) {
                         if (a.nodename != b.nodename)
                             return order(a.nodename, b.nodename);
                         return order(a.instance, b.instance);
                     });
    const int tickedBefore = tickedCount();
    beginResetModel();
    m_offered = std::move(offered);
    // Five instances start all ticked, six start with none.
    m_ticked = QList<bool>(m_offered.size(), m_offered.size() <= tickedAtOnce);
    const bool filtered = !m_filter.isEmpty();
    m_filter.clear();
    m_shown.clear();
    for (qsizetype i = 0; i < m_offered.size(); ++i)
        m_shown.append(i);
    endResetModel();
    emit countChanged();
    if (filtered)
        emit filterChanged();
    if (tickedCount() != tickedBefore)
        emit tickedCountChanged();
}

int OfferedMachines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant OfferedMachines::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const qsizetype i = m_shown[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return m_offered[i].nodename;
    case InstanceRole:
        return m_offered[i].instance;
    case TickedRole:
        return m_ticked[i];
    default:
        return {};
    }
}

QHash<int, QByteArray> OfferedMachines::roleNames() const
{
    return {{NameRole, "name"}, {InstanceRole, "instance"}, {TickedRole, "ticked"}};
}

int OfferedMachines::tickedCount() const
{
    return static_cast<int>(std::count(m_ticked.cbegin(), m_ticked.cend(), true));
}

void OfferedMachines::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    updateShown();
    emit filterChanged();
}

void OfferedMachines::updateShown()
{
    // A filter of spaces alone trims to nothing, which every name contains, so all rows show.
    const QString wanted = m_filter.trimmed();
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < m_offered.size(); ++i) {
        if (m_offered[i].nodename.contains(wanted, Qt::CaseInsensitive) ||
            m_offered[i].instance.contains(wanted, Qt::CaseInsensitive))
            shown.append(i);
    }
    // A reset makes attached views rebuild, so it is skipped when the same rows remain, as when a
    // longer filter still matches them all.
    if (shown == m_shown)
        return;
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
    emit countChanged();
}

void OfferedMachines::setTicked(int row, bool ticked)
{
    // The range is tested first because the tick is looked up through m_shown[row].
    if (row < 0 || row >= m_shown.size() || m_ticked[m_shown[row]] == ticked)
        return;
    m_ticked[m_shown[row]] = ticked;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {TickedRole});
    emit tickedCountChanged();
}

void OfferedMachines::tickShown(bool ticked)
{
    const int before = tickedCount();
    for (const qsizetype i : std::as_const(m_shown))
        m_ticked[i] = ticked;
    // Every shown tick is set to the same value, so the count can move in one direction only, and
    // an equal count means that no tick changed.
    if (m_shown.isEmpty() || tickedCount() == before)
        return;
    emit dataChanged(index(0), index(static_cast<int>(m_shown.size()) - 1), {TickedRole});
    emit tickedCountChanged();
}

QStringList OfferedMachines::tickedInstances() const
{
    QStringList result;
    for (qsizetype i = 0; i < m_offered.size(); ++i) {
        if (m_ticked[i])
            result.append(m_offered[i].instance);
    }
    return result;
}
