// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NetworkSpanFeed.h"

#include "InPlace.h"

#include <QHash>

#include <algorithm>
#include <utility>

// Writes each pass's interface rates into the span history by one of two routes. A full pass with
// no everyPass list goes to the add() that holds zeros back; any other goes to addInPart(), which
// settles what is held and then writes what it read. Held zeros are kept once for all interfaces,
// as one weight, count and time, and are owed by the names in m_present that are not in m_busy. So
// a name's zeros must be released before it enters m_busy or leaves m_present, and settle() must
// run before the history is read.
void NetworkSpanFeed::add(SpanHistory& spans, const NetworkPass& pass, bool listingChanged)
{
    if (pass.full && !pass.everyPass)
        add(spans, pass.moved, pass.present, listingChanged, pass.at, pass.elapsed);
    else
        addInPart(spans, pass);
}

// A pass that is not full must carry everyPass, which is dereferenced unchecked. It writes only
// the names of that list already in m_present; the listing and the total wait for the full pass.
void NetworkSpanFeed::addInPart(SpanHistory& spans, const NetworkPass& pass)
{
    // What the passes before held back goes in first; from here on every
    // interface read is written.
    settle(spans);
    InPlace::empty(m_busy);
    m_open = SeriesSpans::indexAt(0, pass.at);
    m_hasOpen = true;

    QHash<QString, const NetworkStat*>& rates = m_rates;
    InPlace::empty(rates);
    for (const NetworkStat& s : pass.moved) {
        if (!rates.contains(s.interfaceName()))
            rates.insert(s.interfaceName(), &s);
    }
    // A listed name with no record in this pass is written as zero. Rate times weight gives bytes:
    // 1000 B/s over 10 s adds 10000.
    const auto write = [&](const QString& name, double weight, quint32 readings) {
        const NetworkStat* s = rates.value(name);
        const double rx = s ? static_cast<double>(s->rxBps()) : 0.0;
        const double tx = s ? static_cast<double>(s->txBps()) : 0.0;
        spans.add({SeriesGroup::Download, name}, pass.at, rx, weight, readings);
        spans.add({SeriesGroup::Upload, name}, pass.at, tx, weight, readings);
        m_rxBytes += rx * weight;
        m_txBytes += tx * weight;
    };

    if (!pass.full) {
        for (const QString& name : std::as_const(*pass.everyPass)) {
            if (m_present.contains(name))
                write(name, pass.elapsed, 1);
        }
        return;
    }

    relist(spans, pass.present);
    m_present = pass.present;
    const auto passes = static_cast<quint32>(std::max(pass.passes, 1));
    // With ten passes of 1 s since the last full one, a counted interface gets weight 1 and one
    // reading here, any other weight 10 and ten readings.
    for (auto it = m_present.cbegin(); it != m_present.cend(); ++it) {
        if (pass.readEveryPass(it.key()))
            write(it.key(), pass.elapsed, 1);
        else
            write(it.key(), pass.sinceFull, passes);
    }
    // The sums are cleared before the early return, so the next stretch starts from zero. If the
    // counted interfaces moved 10000 bytes and the others 5000 in 10 s, the total is written as
    // 1500 B/s.
    const double rxBytes = std::exchange(m_rxBytes, 0.0);
    const double txBytes = std::exchange(m_txBytes, 0.0);
    if (m_present.isEmpty() || !(pass.sinceFull > 0.0))
        return;
    spans.add({SeriesGroup::Download, QString()}, pass.at, rxBytes / pass.sinceFull, pass.sinceFull,
              passes);
    spans.add({SeriesGroup::Upload, QString()}, pass.at, txBytes / pass.sinceFull, pass.sinceFull,
              passes);
}

void NetworkSpanFeed::add(SpanHistory& spans, const QList<NetworkStat>& moved,
                          const InterfaceCounters& present, bool listingChanged,
                          Clock::SteadyTimePoint at, double elapsed)
{
    const qint64 index = SeriesSpans::indexAt(0, at);
    // settle() needs the old interval's m_busy to know who is owed zeros, so the set is emptied
    // only afterwards.
    if (m_hasOpen && index != m_open) {
        settle(spans);
        InPlace::empty(m_busy);
    }
    m_open = index;
    m_hasOpen = true;

    if (listingChanged) {
        // A gone interface takes the zeros of the passes it was listed in;
        // a new one is written from its first pass on.
        for (auto it = m_present.cbegin(); it != m_present.cend(); ++it) {
            if (present.contains(it.key()))
                continue;
            // remove() returns true for a busy name, which was written at each pass and is owed
            // nothing. This must come before relist(), which may remove the series.
            if (!m_busy.remove(it.key()))
                release(spans, it.key());
        }
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            // The held count may include passes from before this interface was listed; being busy
            // keeps it from receiving them.
            if (!m_present.contains(it.key()))
                m_busy.insert(it.key());
        }
        relist(spans, present);
    }
    m_present = present;

    // The first record of each name that moved; one that moves for the
    // first time in the interval takes its held zeros first.
    QHash<QString, const NetworkStat*>& rates = m_rates;
    // The pointers lead into `moved`, so the last pass's must be dropped before any lookup.
    InPlace::empty(rates);
    for (const NetworkStat& s : moved) {
        // Skipping unlisted names keeps m_busy a subset of `present`, on which the size comparison
        // at the end relies.
        if (rates.contains(s.interfaceName()) || !present.contains(s.interfaceName()))
            continue;
        rates.insert(s.interfaceName(), &s);
        if (!m_busy.contains(s.interfaceName())) {
            release(spans, s.interfaceName());
            m_busy.insert(s.interfaceName());
        }
    }

    double rxTotal = 0.0, txTotal = 0.0;
    for (const QString& name : std::as_const(m_busy)) {
        const NetworkStat* s = rates.value(name);
        const double rx = s ? static_cast<double>(s->rxBps()) : 0.0;
        const double tx = s ? static_cast<double>(s->txBps()) : 0.0;
        spans.add({SeriesGroup::Download, name}, at, rx, elapsed);
        spans.add({SeriesGroup::Upload, name}, at, tx, elapsed);
        rxTotal += rx;
        txTotal += tx;
    }
    if (present.isEmpty())
        return;
    spans.add({SeriesGroup::Download, QString()}, at, rxTotal, elapsed);
    spans.add({SeriesGroup::Upload, QString()}, at, txTotal, elapsed);
    // This pass's zero for every interface not written above.
    if (m_busy.size() < present.size()) {
        m_heldWeight += elapsed;
        ++m_heldReadings;
        m_heldAt = at;
    }
}

// Compares the new listing with m_present, so callers must replace m_present only afterwards.
void NetworkSpanFeed::relist(SpanHistory& spans, const InterfaceCounters& present)
{
    // An empty listing may be a failed one: it lets nothing go.
    if (present.isEmpty())
        return;
    for (auto it = m_gone.begin(); it != m_gone.end();) {
        if (present.contains(it.key()))
            it = m_gone.erase(it);
        else
            ++it;
    }
    for (auto it = m_present.cbegin(); it != m_present.cend(); ++it) {
        if (present.contains(it.key()))
            continue;
        const SeriesSpans* rx = spans.find({SeriesGroup::Download, it.key()});
        const SeriesSpans* tx = spans.find({SeriesGroup::Upload, it.key()});
        if ((!rx || rx->quiet()) && (!tx || tx->quiet())) {
            letGo(spans, it.key());
            continue;
        }
        // The number tells one going from another. A name that went as 5, came back and went again
        // as 9 leaves a stale entry 5, which no longer matches m_gone and is skipped.
        m_gone.insert(it.key(), ++m_goings);
        m_goneOrder.emplace_back(m_goings, it.key());
    }
    while (m_gone.size() > keptGone && !m_goneOrder.empty()) {
        const auto [going, name] = std::move(m_goneOrder.front());
        m_goneOrder.pop_front();
        const auto found = m_gone.constFind(name);
        if (found == m_gone.cend() || found.value() != going)
            continue; // came back since
        m_gone.erase(found);
        letGo(spans, name);
    }
    // Interfaces that came back leave numbers behind; drop them before
    // they outnumber the ones that count.
    if (m_goneOrder.size() > static_cast<std::size_t>(4 * keptGone)) {
        // Numbers start at 1, so the 0 that value() gives for a name not in m_gone matches no
        // entry.
        std::erase_if(m_goneOrder, [&](const std::pair<quint64, QString>& e) {
            return m_gone.value(e.second) != e.first;
        });
    }
}

void NetworkSpanFeed::letGo(SpanHistory& spans, const QString& name) const
{
    spans.remove({SeriesGroup::Download, name});
    spans.remove({SeriesGroup::Upload, name});
}

void NetworkSpanFeed::settle(SpanHistory& spans)
{
    if (m_heldReadings == 0)
        return;
    for (auto it = m_present.cbegin(); it != m_present.cend(); ++it) {
        if (!m_busy.contains(it.key()))
            release(spans, it.key());
    }
    // Cleared only after the loop, because release() reads both; a second settle() then writes
    // nothing.
    m_heldWeight = 0.0;
    m_heldReadings = 0;
}

// Leaves the held weight and count alone, since other interfaces are still owed them. The caller
// must then mark the name busy, drop it or clear the count, or its zeros go in twice.
void NetworkSpanFeed::release(SpanHistory& spans, const QString& name) const
{
    if (m_heldReadings == 0)
        return;
    spans.add({SeriesGroup::Download, name}, m_heldAt, 0.0, m_heldWeight, m_heldReadings);
    spans.add({SeriesGroup::Upload, name}, m_heldAt, 0.0, m_heldWeight, m_heldReadings);
}
