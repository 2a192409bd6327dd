// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "Clock.h"
#include "NetworkPass.h"
#include "NetworkStat.h"
#include "SpanHistory.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>
#include <utility>

// Feeds the interfaces' rates into the coarse history: at each pass, a
// download and an upload reading of every interface listed, and of their
// total (the series with no name). With many interfaces most of them move
// nothing, so their zero readings are held back rather than written one
// by one: while an interface has read only zeros in the open 10 s
// interval, its zeros wait, and go in together as one reading that counts
// for as many, with their weights summed, when the interval closes, when
// the interface goes or moves data, or when the history is about to be
// read (settle()). An interface that moved data in the interval, or was
// listed for the first time in it, is written at every pass until the
// interval closes. So the intervals hold the same readings, weights and
// peaks as if every reading had gone in at its pass, and a pass writes
// only the interfaces that moved.
//
// While some passes read only the counted interfaces (see NetworkPass),
// nothing is held back: each interface goes in when it is read, weighted
// by the seconds its rates cover. An interface read only at the last pass
// of each 10 s interval then has one reading in each interval, of its mean
// rate over the seconds since the one before (the same seconds as the
// counted interfaces' readings in that interval cover), counting for as
// many passes: its intervals hold the right bytes, but their peak is that
// mean, not its busiest second. The total goes in at those passes too, one
// reading over the same seconds of the bytes of every interface, the
// counted ones' summed from each of their passes.
//
// An interface that goes (a container's veth, made and removed under a new
// name each time) costs nothing once its held zeros are in, if it moved
// nothing in the intervals kept: its series are let go at once. Those that
// moved data keep their past, the last `keptGone` of them; beyond that the
// one that went first is let go first.
class NetworkSpanFeed
{
public:
    static constexpr qsizetype keptGone = 256;

    // One pass: the interfaces that moved data, those listed, and whether
    // the listing has other names than the last one. at and elapsed: when
    // the counters were read and the seconds their rates cover.
    void add(SpanHistory& spans, const QList<NetworkStat>& moved, const InterfaceCounters& present,
             bool listingChanged, Clock::SteadyTimePoint at, double elapsed);
    // One pass, which may have read some interfaces only.
    void add(SpanHistory& spans, const NetworkPass& pass, bool listingChanged);
    // Writes the zeros held back, so that the history reads whole.
    void settle(SpanHistory& spans);

private:
    // A pass that read some interfaces only, or the full one after such.
    void addInPart(SpanHistory& spans, const NetworkPass& pass);
    // Writes one interface's held zeros.
    void release(SpanHistory& spans, const QString& name) const;
    // The listing is now `present`: what went is let go or kept among the
    // gone ones, what came back is no longer among them.
    void relist(SpanHistory& spans, const InterfaceCounters& present);
    void letGo(SpanHistory& spans, const QString& name) const;

    // The interfaces listed by the last pass, and those of them written at
    // every pass in the open interval.
    InterfaceCounters m_present;
    QSet<QString> m_busy;
    // This pass's first record of each name that moved, kept empty between
    // passes for its room.
    QHash<QString, const NetworkStat*> m_rates;
    // The open 10 s interval, and the passes held back in it for the other
    // interfaces: their summed weight, their count, the last one's time.
    qint64 m_open = 0;
    bool m_hasOpen = false;
    double m_heldWeight = 0.0;
    quint32 m_heldReadings = 0;
    Clock::SteadyTimePoint m_heldAt{};
    // The counted interfaces' bytes since the last full pass, while some
    // passes read only them.
    double m_rxBytes = 0.0;
    double m_txBytes = 0.0;
    // The gone interfaces that keep their past, by the number of their
    // going, and those numbers oldest first (with some of interfaces that
    // came back since, skipped as they come up).
    QHash<QString, quint64> m_gone;
    std::deque<std::pair<quint64, QString>> m_goneOrder;
    quint64 m_goings = 0;
};
