// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "Clock.h"
#include "NetworkPass.h"
#include "NetworkSpanFeed.h"
#include "NetworkStat.h"
#include "SamplingPace.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

// The network section of the monitor: each interface's rates, their
// histories and coarse history, and the interfaces listed. Its passes run
// on the monitor's background queue (take(), fill(), setEveryPassWanted()
// there, one at a time); what they give is published on the monitor's
// thread (publish()), which announces each change a publish returns.
//
// Given a set of interfaces whose figures count, a pass reads only those
// (a partial pass), and every interface once in each 10 s interval of the
// coarse history, at the last pass that falls in it (a full pass); see
// Vantora::setEveryPassInterfaces().
class NetworkSampler
{
public:
    using History = QMap<QString, QList<NetworkStat>>;

    // The fields a publish wrote, in the order they are announced.
    enum Change : unsigned
    {
        Stats = 1u << 0,
        HistoryChanged = 1u << 1,
        Interfaces = 1u << 2,
        PhysicalInterfaces = 1u << 3,
    };

    // One past reading: its counters, when it was taken, and whether it
    // only starts the rates.
    struct PastCounters
    {
        InterfaceCounters counters;
        Clock::SteadyTimePoint at;
        bool starts = false;
    };

    // Rates count from `start`.
    explicit NetworkSampler(Clock::SteadyTimePoint start);

    // Background queue: one pass's reading, the counted interfaces alone
    // when that will do, else all of them; nothing when the pass has no
    // counters to show.
    std::optional<NetworkPass> take(SystemReader& reader, const Clock& clock);
    // Background queue: the interfaces to read at every pass; nothing for
    // every interface. The next pass reads them all.
    void setEveryPassWanted(std::optional<QSet<QString>> names);
    // Background queue: the passes that past readings make, oldest first.
    std::vector<NetworkPass> fill(const std::vector<PastCounters>& readings);

    // The monitor's thread.
    // wall: the time of day the counters were read.
    unsigned publish(const NetworkPass& pass, Clock::TimePoint wall, SpanHistory& spans);
    // Writes the zeros held back for the coarse history.
    void settle(SpanHistory& spans) const { m_spanFeed.settle(spans); }

    const QList<NetworkStat>& stats() const { return m_stats; }
    const History& history() const { return m_history; }
    // The time of day of each pass that added to the history, oldest
    // first, as many as a series holds at most. The series are aligned at
    // their newest end, so the last is that of every series' newest record.
    const QList<Clock::TimePoint>& times() const { return m_times; }
    const QStringList& interfaces() const { return m_interfaces; }
    const QStringList& physicalInterfaces() const { return m_physicalInterfaces; }

private:
    // Whether this pass must read every interface, for the coarse history's
    // interval that ends before the next pass, or one that ended unread.
    bool fullReadDue(Clock::SteadyTimePoint now) const;
    // The counted interfaces' rates from their counters read at `now`;
    // nothing when the reading lacks one the last listing has or has one it
    // lacks (the links changed: read them all).
    std::optional<NetworkPass> partialPass(const InterfaceCounters& counters,
                                           Clock::SteadyTimePoint now);
    std::optional<NetworkPass> takeFullPass(SystemReader& reader, const Clock& clock);
    // The rates of every interface from counters taken at `now`.
    NetworkPass rates(InterfaceCounters counters, Clock::SteadyTimePoint now);
    // The series of the interfaces read at every pass gain a record each.
    void publishPartialHistory(const NetworkPass& pass);

    // Published, on the monitor's thread.
    QList<NetworkStat> m_stats;
    // The last pass's interfaces that moved, on the reading thread, for the
    // next pass to write over; and the table publish() finds their records
    // by, kept empty between passes.
    QList<NetworkStat> m_moved;
    QHash<QString, qsizetype> m_listed;
    History m_history;
    QList<Clock::TimePoint> m_times;
    QStringList m_interfaces;
    QStringList m_physicalInterfaces;
    mutable NetworkSpanFeed m_spanFeed;
    // The interfaces of the last listing that published its names.
    InterfaceCounters m_lastListing;

    // Touched only by work on the background queue, which runs one item at
    // a time.
    InterfaceCounters m_previousCounters;
    Clock::SteadyTimePoint m_lastUpdate;
    // The counters are a fill's, and no pass has read any since.
    bool m_fromPast = false;
    // Another machine has been silent since the last counters: the next
    // ones only start the rates.
    bool m_afterOutage = false;
    // The interfaces to read at every pass as last told, and those that the
    // passes since the last full one read; nothing: every interface.
    std::optional<QSet<QString>> m_everyPassWanted;
    std::optional<QSet<QString>> m_everyPassRead;
    // The next pass reads every interface (the set changed).
    bool m_fullPassWanted = true;
    // The counters of those interfaces as the passes since the last full
    // one read them, and how many passes that was; m_previousCounters holds
    // the full one's.
    InterfaceCounters m_everyPassCounters;
    int m_passesSinceFull = 0;
    Clock::SteadyTimePoint m_lastFullPass;
    // The last 10 s interval up to whose end every interface has been read.
    qint64 m_fullInterval = std::numeric_limits<qint64>::min();
};
