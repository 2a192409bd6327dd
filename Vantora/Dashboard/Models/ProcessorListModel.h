// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Sample.h"
#include "SpanHistory.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

// One row per processor, in the monitor's processor order: its number, its
// label ("3 - 47.50%", "13 - offline"), whether it is online and the values
// of its history, or on a longer span its bars' means and peaks from the
// monitor's coarse history. Rows are inserted and
// removed only when the processor count changes; otherwise a new reading
// only changes the data of existing rows, so the views on them stay put.
//
// A row keeps its history's values, written over in place at each reading
// (never a copy of the monitor's series: one shared with the model would be
// copied again by the monitor's next reading), and works out its label only
// when a view asks for it, so a pass costs a view only the rows it shows,
// however many processors there are.
// Row i is processor i. Besides data(), the rows can be read as they are
// (label(), bars(), online()), which the strip's columns do (ProcessorRow)
// on dataChanged, without a QVariant between.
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
        NumberRole,
        OnlineRole,
        PeaksRole
    };

    explicit ProcessorListModel(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_rows.size()); }
    // How long the history given to setHistory() lives: only during the
    // call, or until the next call (the monitor's own series, which it
    // unsets before it goes), written over by the monitor's passes
    // meanwhile.
    enum class Source
    {
        Passing,
        Lasting
    };
    // Takes the monitor's per-processor histories and which processors are
    // online; a processor missing from `online` counts as online.
    //
    // Of a lasting history, while views watch some rows (watch()), only
    // those take the new values and are told of them; the others are
    // brought up to date from it when next read. Otherwise every row takes
    // its values at once.
    void setHistory(const QList<QList<Sample>>& history, const QList<bool>& online = {},
                    Source source = Source::Passing);
    // A view shows row `row` (on), or no longer does (off); a row may be
    // watched by several.
    void watch(int row, bool on);
    // The coarse history that the bars come from, and its ring (0 to 2; -1
    // for the histories' own values, and no peaks). Rows read it when a
    // view asks; the history must outlive the model or be unset first.
    void setSpans(const SpanHistory* spans, int ring);

    // A row's bars: its history's values and the time each was taken (in
    // milliseconds since the epoch), or on a longer span the intervals'
    // means and peaks (no peaks on the last readings, no times on a longer
    // span).
    struct Bars
    {
        QList<double> values;
        QList<double> peaks;
        QList<double> times;
    };
    // What data() gives for row `row` (0 <= row < count()).
    QString label(int row) const;
    Bars bars(int row) const;
    bool online(int row) const { return current(row).online; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row
    {
        int number = 0;
        QList<double> values;
        // As the samples hold them: made into a view's milliseconds only
        // when a view asks.
        QList<Sample::TimePoint> times;
        bool online = true;
        // Behind the last history taken: not watched when it came.
        bool stale = false;
    };
    // Whether row i takes each history as it comes.
    bool takesNow(qsizetype i) const
    {
        return !m_source || m_watched == 0 ||
               (i < static_cast<qsizetype>(m_watchers.size()) && m_watchers[std::size_t(i)] > 0);
    }
    // Row `row`, brought up to date first if it is behind.
    const Row& current(int row) const;
    // Writes history `i` into row i; whether anything changed.
    bool take(qsizetype i, const QList<Sample>& history, bool online);
    // Writes the history's values over `values`; false when they were
    // the same already.
    static bool takeValues(QList<double>& values, const QList<Sample>& history);
    // The same for their times. A history grows only at its newest end,
    // with a newer time each reading: the same length and newest time are
    // the same times.
    static bool takeTimes(QList<Sample::TimePoint>& times, const QList<Sample>& history);

    // Brought up to date as they are read.
    mutable QList<Row> m_rows;
    // The last history taken and its processors' states, for the rows
    // behind it.
    const QList<QList<Sample>>* m_source = nullptr;
    QList<bool> m_sourceOnline;
    // How many views watch each row, and how many rows are watched.
    std::vector<int> m_watchers;
    int m_watched = 0;
    const SpanHistory* m_spans = nullptr;
    int m_ring = -1;
};
