// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SeriesSpans.h"

qint64 SeriesSpans::indexAt(int ring, Clock::SteadyTimePoint t)
{
    const qint64 width =
        std::chrono::duration_cast<std::chrono::nanoseconds>(widths[static_cast<std::size_t>(ring)])
            .count();
    const qint64 at =
        std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    // Rounded down, before the clock's origin too.
    return at >= 0 ? at / width : -((-at + width - 1) / width);
}

qint64 SeriesSpans::widen(int ring, qint64 index)
{
    const qint64 factor = widths[static_cast<std::size_t>(ring)] / widths[0];
    return index >= 0 ? index / factor : -((-index + factor - 1) / factor);
}

void SeriesSpans::passOn(const SpanBucket& closed)
{
    for (int r = 1; r < ringCount; ++r)
        m_rings[static_cast<std::size_t>(r)].merge(widen(r, closed.index), closed);
}

void SeriesSpans::add(Clock::SteadyTimePoint t, double value, double weight, quint32 readings)
{
    BucketRing& fine = m_rings[0];
    const qint64 index = indexAt(0, t);
    if (m_hasOpen && index > m_open) {
        passOn(fine.at(m_open));
    } else if (m_hasOpen && index < m_open) {
        // Behind the open interval (a clock that went back): straight into
        // the wider rings too, as that interval was passed on already.
        fine.add(index, value, weight, readings);
        const SpanBucket one{index, value * weight, weight, value, readings};
        passOn(one);
        return;
    }
    fine.add(index, value, weight, readings);
    m_open = index;
    m_hasOpen = true;
    m_openKept = false;
}

SpanBucket SeriesSpans::at(int ring, qint64 index) const
{
    const BucketRing& fine = m_rings[0];
    if (ring == 0)
        return fine.at(index);
    SpanBucket b = m_rings[static_cast<std::size_t>(ring)].at(index);
    if (!m_hasOpen || widen(ring, m_open) != index)
        return b;
    const SpanBucket open = fine.at(m_open);
    if (open.empty())
        return b;
    if (b.empty())
        return SpanBucket{index, open.sum, open.weight, open.peak, open.readings};
    b.sum += open.sum;
    b.weight += open.weight;
    b.peak = std::max(b.peak, open.peak);
    b.readings += open.readings;
    return b;
}

qint64 SeriesSpans::newest(int ring) const
{
    const BucketRing& r = m_rings[static_cast<std::size_t>(ring)];
    if (!m_hasOpen)
        return r.newest();
    const qint64 open = ring == 0 ? m_open : widen(ring, m_open);
    return r.has() ? std::max(r.newest(), open) : open;
}

void SeriesSpans::restore(int ring, const SpanBucket& bucket)
{
    BucketRing& r = m_rings[static_cast<std::size_t>(ring)];
    if (ring == 0) {
        // The newest kept 10 s interval opens again: readings that fall in
        // it join it, and it is passed on as it closes.
        const bool reopen = !m_hasOpen || (m_openKept && bucket.index > m_open);
        r.restore(bucket);
        if (reopen && !r.at(bucket.index).empty()) {
            m_open = bucket.index;
            m_hasOpen = true;
            m_openKept = true;
        }
        return;
    }
    // A wider kept interval holds the reopened one's readings, which are
    // passed on again as it closes: it is put back without them.
    SpanBucket rest = bucket;
    if (m_hasOpen && m_openKept && widen(ring, m_open) == rest.index) {
        const SpanBucket open = m_rings[0].at(m_open);
        if (rest.readings <= open.readings)
            return;
        rest.sum -= open.sum;
        rest.weight -= open.weight;
        rest.readings -= open.readings;
    }
    r.restore(rest);
}

bool SeriesSpans::quiet() const
{
    // The longest ring holds every reading, the open interval's with it.
    const int longest = ringCount - 1;
    const qint64 last = newest(longest);
    for (qint64 i = last - BucketRing::count + 1; i <= last; ++i) {
        if (at(longest, i).peak > 0.0)
            return false;
    }
    return true;
}

bool SeriesSpans::agedOut(Clock::SteadyTimePoint t) const
{
    const int longest = ringCount - 1;
    const bool any = m_hasOpen || m_rings[static_cast<std::size_t>(longest)].has();
    return !any || newest(longest) <= indexAt(longest, t) - BucketRing::count;
}
