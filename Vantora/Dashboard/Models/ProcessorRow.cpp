// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessorRow.h"

// Copies one row of the model into a label and a bar graph, and keeps its online state, peaks and
// times for QML. A change of model or row moves the watch, announces the property and then
// refreshes everything, while dataChanged refreshes only the roles it names, and only if it covers
// the row.
ProcessorRow::ProcessorRow(QObject* parent) : QObject(parent) {}

ProcessorRow::~ProcessorRow()
{
    // Gives back the count taken in watch(); the pointer is null if the model went first.
    if (m_watched)
        m_watched->watch(m_watchedRow, false);
}

void ProcessorRow::watch()
{
    if (m_watched == m_model && m_watchedRow == m_row)
        return;
    if (m_watched)
        m_watched->watch(m_watchedRow, false);
    m_watched = m_model;
    m_watchedRow = m_row;
    if (m_watched)
        m_watched->watch(m_watchedRow, true);
}

void ProcessorRow::setModel(ProcessorListModel* model)
{
    if (model == m_model)
        return;
    // Otherwise the former model's changes would go on refreshing this row.
    disconnect(m_changes);
    m_model = model;
    if (m_model)
        m_changes = connect(
            m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                if (first.row() <= m_row && m_row <= last.row())
                    refresh(roles);
            });
    watch();
    emit modelChanged();
    refresh();
}

void ProcessorRow::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    watch();
    emit rowChanged();
    refresh();
}

void ProcessorRow::setLabel(FigureLabel* label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
    refresh({ProcessorListModel::LabelRole});
}

void ProcessorRow::setBars(BarPainter* bars)
{
    if (bars == m_bars)
        return;
    m_bars = bars;
    emit barsChanged();
    refresh({ProcessorListModel::ValuesRole});
}

void ProcessorRow::refresh(const QList<int>& roles)
{
    // The model's accessors do not check the row, so it is checked here.
    if (!m_model || m_row < 0 || m_row >= m_model->count())
        return;
    const auto named = [&roles](int role) { return roles.isEmpty() || roles.contains(role); };
    if (named(ProcessorListModel::OnlineRole) && m_model->online(m_row) != m_online) {
        m_online = !m_online;
        emit onlineChanged();
    }
    if (m_label && named(ProcessorListModel::LabelRole))
        m_label->setText(m_model->label(m_row));
    const bool values = m_bars && named(ProcessorListModel::ValuesRole);
    const bool peaks = named(ProcessorListModel::PeaksRole);
    // Leaves before bars(), which builds whole lists.
    if (!values && !peaks)
        return;
    ProcessorListModel::Bars bars = m_model->bars(m_row);
    if (values)
        m_bars->setSamples(bars.values);
    // Times have no role of their own: the model reports newer times as a change of values.
    if (named(ProcessorListModel::ValuesRole) && bars.times != m_times) {
        m_times = std::move(bars.times);
        emit timesChanged();
    }
    if (peaks && bars.peaks != m_peaks) {
        m_peaks = std::move(bars.peaks);
        emit peaksChanged();
    }
}
