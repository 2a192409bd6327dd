// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "GroupsReading.h"
#include "GroupsSnapshot.h"
#include "PendingReadings.h"
#include "Reading.h"
#include "SaidOnce.h"
#include "SectionSampler.h"
#include "SeriesKey.h"

#include <QHash>

#include <atomic>
#include <optional>

class SystemReader;
class SpanHistory;

// The apps and services section: each group of processes's share of the
// machine's CPU and memory, its disk rates and pressures, with a short
// history of its CPU share, and for each pass the groups on top of each
// figure. The few on top of each (topKept) go into the coarse history as
// series of their own, by name, so that a longer span's interval tells who
// was on top over it (topsOver()).
class GroupsSampler : public SectionSampler
{
    Q_OBJECT

public:
    // The groups on top of a figure kept for the coarse history at a pass,
    // and named at a bar.
    static constexpr int topKept = 5;
    static constexpr int topNamed = 3;

    struct Reading
    {
        bool available = false;
        bool kept = true;
        QString reason;
        // Every group, in the reading's order; rates are those of the
        // group's last two readings, none for a group read once.
        QList<GroupFigures> groups;
    };

    explicit GroupsSampler(QObject* parent = nullptr);

    // Whether the processes in no group are scanned too (a scan every few
    // seconds): while a window shows the groups. Any thread.
    void setScanProcesses(bool scan) { m_scanProcesses.store(scan, std::memory_order_relaxed); }
    bool scanProcesses() const { return m_scanProcesses.load(std::memory_order_relaxed); }

    // A reading of `groups` at `now`, shared over `processors` and the
    // machine's `physicalBytes` of memory (0: not known). A failure is said
    // once (vantora.monitor); an absent one once for good.
    Reading take(const ::Reading<GroupsReading>& groups, int processors, quint64 physicalBytes,
                 Clock::SteadyTimePoint now);
    // Returns whether the snapshot changed.
    bool publish(Reading reading, const PassTime& time, SpanHistory& spans);

    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;

    const GroupsSnapshot& snapshot() const { return m_snapshot; }

    // The coarse history's series of a figure's groups.
    static SeriesGroup seriesOf(GroupFigure figure);
    // The groups on top of a figure over one interval of a span's ring (see
    // SeriesSpans), by their mean over the machine's readings in it: a
    // group kept at some passes only counts as nothing at the others. At
    // most `count`, the largest first, none at 0.
    static QList<NamedFigure> topsOver(const SpanHistory& spans, GroupFigure figure, int ring,
                                       qint64 index, int count = topNamed);
    // The first `count` of groups by a figure, the largest first, none at 0.
    static QList<NamedFigure> topsOf(const QList<GroupFigures>& groups, GroupFigure figure,
                                     int count = topNamed);

private:
    struct Previous
    {
        GroupReading reading;
        GroupFigures figures;
    };

    GroupsSnapshot m_snapshot;
    // The last reading of each group and the figures worked out from it;
    // touched only by the readings of a pass.
    QHash<QByteArray, Previous> m_previous;
    std::atomic<bool> m_scanProcesses{false};
    SaidOnce m_said;
    PendingReadings<Reading> m_pending;
};
