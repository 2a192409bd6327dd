// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessorListModel.h"

#include "FigureText.h"
#include "SeriesMath.h"
#include "SpanBars.h"

#include <algorithm>
#include <cmath>

// Keeps one row per processor in step with the histories given to setHistory(), and works out
// labels and bars when asked. A pass drops surplus rows, refreshes those that stay and then
// appends new ones. With a lasting source and some row watched, unwatched rows are only marked
// stale, and current() catches one up from m_source when it is read; label(), bars() and online()
// therefore all go through it. The counts kept by watch() decide which rows take a pass, and
// setSpans() switches bars() between a row's own values and the coarse history.
ProcessorListModel::ProcessorListModel(QObject* parent) : QAbstractListModel(parent) {}

void ProcessorListModel::setHistory(const QList<QList<Sample>>& history, const QList<bool>& online,
                                    Source source)
{
    // Only a lasting history's address is kept. A passing one clears it, which makes takesNow()
    // true for every row, so no row is still stale, and in need of the source, when the pass ends.
    m_source = source == Source::Lasting ? &history : nullptr;
    m_sourceOnline = online;
    const auto isOnline = [&online](qsizetype i) { return i >= online.size() || online[i]; };
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = history.size();

    // The last row given to Qt is inclusive: going from 8 rows to 6 removes rows 6 to 7.
    if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), static_cast<int>(newCount), static_cast<int>(oldCount - 1));
        m_rows.resize(newCount);
        endRemoveRows();
    }

    // Rows that stay: change their data in place, and tell of the span that
    // changed in one signal that names the roles, so that a view reads
    // again only what it shows.
    qsizetype firstChanged = -1, lastChanged = -1;
    bool onlineChanged = false;
    for (qsizetype i = 0; i < std::min(oldCount, newCount); ++i) {
        Row& row = m_rows[i];
        if (!takesNow(i)) {
            row.stale = true;
            continue;
        }
        // Compared before take(), which overwrites the row's online state.
        onlineChanged = onlineChanged || row.online != isOnline(i);
        const bool changed = take(i, history[i], isOnline(i));
        // On a longer span the newest bar moves with every reading.
        if (!changed && m_ring < 0)
            continue;
        // The span runs from the first changed row to the last and may take in stale rows: with
        // rows 2 and 5 changed, 3 and 4 are named too, and catch up if a view reads them.
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    if (firstChanged >= 0) {
        // Only the roles that can have changed: a view writes each role it
        // is told of into every column in view. Peaks are empty on the last
        // readings.
        QList<int> roles{LabelRole, ValuesRole};
        if (onlineChanged)
            roles.append(OnlineRole);
        if (m_ring >= 0)
            roles.append(PeaksRole);
        emit dataChanged(index(static_cast<int>(firstChanged)),
                         index(static_cast<int>(lastChanged)), roles);
    }

    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), static_cast<int>(oldCount), static_cast<int>(newCount - 1));
        for (qsizetype i = oldCount; i < newCount; ++i) {
            // A new row takes its history at once, watched or not, so it never starts out stale.
            Row row{static_cast<int>(i), SeriesMath::values(history[i]), {}, isOnline(i)};
            takeTimes(row.times, history[i]);
            m_rows.append(std::move(row));
        }
        endInsertRows();
    }

    if (newCount != oldCount)
        emit countChanged();
}

bool ProcessorListModel::take(qsizetype i, const QList<Sample>& history, bool online)
{
    Row& row = m_rows[i];
    // A statement of its own, so that it runs whatever the values do; as the right side of an ||
    // it would be skipped whenever they changed. Newer times count as a change because a steady
    // load can leave the values equal.
    const bool timesChanged = takeTimes(row.times, history);
    const bool valuesChanged = takeValues(row.values, history) || timesChanged;
    // A row that was stale counts as changed even if its values match, since no signal told of the
    // passes it missed.
    const bool changed = valuesChanged || row.online != online || row.stale;
    row.online = online;
    row.stale = false;
    return changed;
}

const ProcessorListModel::Row& ProcessorListModel::current(int row) const
{
    Row& r = m_rows[row];
    // The row takes what the source holds now, which may be newer than the pass that marked it
    // stale. No signal is sent, as the caller is already reading the row.
    if (r.stale) {
        const bool online = row >= m_sourceOnline.size() || m_sourceOnline[row];
        const_cast<ProcessorListModel*>(this)->take(row, (*m_source)[row], online);
    }
    return r;
}

void ProcessorListModel::watch(int row, bool on)
{
    if (row < 0)
        return;
    const auto at = static_cast<std::size_t>(row);
    if (on) {
        if (m_watchers.size() <= at)
            m_watchers.resize(at + 1, 0);
        // m_watched counts rows, not views: two views on row 3 raise it once, and it falls when
        // the second leaves. An "off" without a matching "on" changes nothing.
        if (m_watchers[at]++ == 0)
            ++m_watched;
    } else if (at < m_watchers.size() && m_watchers[at] > 0 && --m_watchers[at] == 0) {
        --m_watched;
    }
}

void ProcessorListModel::setSpans(const SpanHistory* spans, int ring)
{
    // Without a coarse history the ring is forced to -1, which keeps bars() from dereferencing a
    // null m_spans.
    const int chosen = spans ? ring : -1;
    if (spans == m_spans && chosen == m_ring)
        return;
    m_spans = spans;
    m_ring = chosen;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(m_rows.size() - 1)),
                         {ValuesRole, PeaksRole});
}

bool ProcessorListModel::takeValues(QList<double>& values, const QList<Sample>& history)
{
    const auto sameValue = [](double v, const Sample& s) { return v == s.value(); };
    // Lists of different lengths compare unequal. So does any history with a NaN gap, which is
    // therefore written again at each pass.
    if (std::equal(values.cbegin(), values.cend(), history.cbegin(), history.cend(), sameValue))
        return false;
    // In place: the row's list keeps its room, unless a view still holds
    // the last values it was given.
    values.resize(history.size());
    std::transform(history.cbegin(), history.cend(), values.begin(),
                   [](const Sample& s) { return s.value(); });
    return true;
}

bool ProcessorListModel::takeTimes(QList<Sample::TimePoint>& times, const QList<Sample>& history)
{
    const qsizetype n = history.size();
    if (times.size() == n &&
        (times.isEmpty() || times.constLast() == history.constLast().timestamp()))
        return false;
    times.resize(n);
    std::transform(history.cbegin(), history.cend(), times.begin(),
                   [](const Sample& s) { return s.timestamp(); });
    return true;
}

int ProcessorListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QString ProcessorListModel::label(int row) const
{
    // Searches back from the newest value: 12.5, 47.5, NaN gives 47.5. An empty or all-NaN history
    // shows as 0.
    const Row& r = current(row);
    // The newest reading: a gap (NaN, a machine silent) is none.
    const auto newest =
        std::find_if(r.values.crbegin(), r.values.crend(), [](double v) { return !std::isnan(v); });
    return r.online
               ? FigureText::processorLabel(r.number, newest == r.values.crend() ? 0.0 : *newest)
               : FigureText::offlineLabel(r.number);
}

ProcessorListModel::Bars ProcessorListModel::bars(int row) const
{
    const Row& r = current(row);
    if (m_ring < 0) {
        QList<double> times;
        times.reserve(r.times.size());
        for (const Sample::TimePoint t : r.times)
            times.append(SeriesMath::msSinceEpoch(t));
        return {r.values, {}, std::move(times)};
    }
    // The coarse history is looked up by the processor's number as text, "3" for row 3. The times
    // are left empty in the result.
    SpanBars spanBars =
        SpanBars::of(*m_spans, {SeriesGroup::Core, QString::number(r.number)}, m_ring);
    return {std::move(spanBars.means), std::move(spanBars.peaks)};
}

QVariant ProcessorListModel::data(const QModelIndex& index, int role) const
{
    // Rejects an index that is invalid, out of range or another model's, as the accessors below
    // index m_rows without a check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return label(row);
    case ValuesRole:
        // Each of the two bar roles builds the whole Bars; calling bars() once gives both lists
        // for one piece of work.
        return QVariant::fromValue(bars(row).values);
    case PeaksRole:
        return QVariant::fromValue(bars(row).peaks);
    case NumberRole:
        return current(row).number;
    case OnlineRole:
        return online(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProcessorListModel::roleNames() const
{
    return {{LabelRole, "label"},
            {ValuesRole, "values"},
            {NumberRole, "number"},
            {OnlineRole, "online"},
            {PeaksRole, "peaks"}};
}
