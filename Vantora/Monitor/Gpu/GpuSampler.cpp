// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GpuSampler.h"

#include "HardwareStanding.h"

#include "GpuSource.h"

#include "BoundedHistory.h"
#include "LogCategories.h"
#include "SystemReader.h"

#include <algorithm>

// Publishes the busy share and video memory of the first card in each GPU reading. A live reading
// first passes the shown flag on to the source, then goes the same way as a past one: judged for
// presence and failure, queued in m_pending, and published oldest first by publishNext(). The flag
// is atomic, while m_snapshot and the queue are used here without a lock of their own.
GpuSampler::GpuSampler(QObject* parent) : SectionSampler(parent), m_said(vantoraMonitor()) {}

GpuSampler::Reading GpuSampler::take(const SystemReader& reader, Clock::SteadyTimePoint now)
{
    GpuSource* source = reader.source<GpuSource>();
    if (!source)
        return take(ReadingFailure::notKept());
    // The source is told before gpu() is called, so this very reading already follows the flag.
    source->watchClients(m_shown.load(std::memory_order_relaxed));
    return take(source->gpu(now.time_since_epoch()));
}

GpuSampler::Reading GpuSampler::take(::Reading<GpuReading> reading)
{
    const HardwareStanding standing =
        HardwareStanding::of(reading, GpuSnapshot().reason, m_said, QStringLiteral("gpu"));
    Reading r;
    r.unchanged = standing.unchanged;
    r.present = standing.present;
    r.reason = standing.reason;
    if (reading)
        r.gpu = std::move(reading.optional());
    // A reading that succeeds but lists no card means that the hardware is absent. Without this
    // the section would be shown as present yet unavailable, with no reason to give.
    if (r.gpu)
        r.present = !r.gpu->cards.empty();
    return r;
}

std::optional<double> GpuSampler::busyPercentOf(const GpuReading& reading, const GpuCard& card)
{
    // A driver's figure outside 0 to 100 yields nothing; the engines are asked only when the
    // driver gives no figure at all.
    if (card.busyPercent)
        return *card.busyPercent >= 0 && *card.busyPercent <= 100
                   ? std::optional<double>(*card.busyPercent)
                   : std::nullopt;
    std::optional<double> busiest;
    for (const GpuEngine& e : reading.engines) {
        const bool ofCard =
            card.pciAddress.isEmpty() ? e.driver == card.driver : e.pciAddress == card.pciAddress;
        // The busiest engine counts, not the sum: shares of 0.3 and 0.7 give 70, and 1.2 is held
        // to 100. With no share known the result stays empty, which keeps unknown apart from an
        // idle 0.
        if (ofCard && e.busyShare)
            busiest = std::max(busiest.value_or(0.0), std::clamp(*e.busyShare, 0.0, 1.0) * 100.0);
    }
    return busiest;
}

bool GpuSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    const bool available = reading.gpu.has_value() && !reading.gpu->cards.empty();
    const QString reason = available ? QString() : reading.reason;
    if (reading.unchanged)
        return false;
    // Hardware that the machine lacks changes nothing: the section stays
    // hidden and silent.
    if (!reading.present && !m_snapshot.present)
        return false;
    bool changed = false;
    // A card that goes away passes here once, which hides the section and reports the change;
    // later readings without a card then return at the check above.
    if (reading.present != m_snapshot.present || available != m_snapshot.available ||
        reason != m_snapshot.reason) {
        m_snapshot.present = reading.present;
        m_snapshot.available = available;
        m_snapshot.reason = reason;
        changed = true;
    }
    if (!available)
        return changed;

    const GpuCard& card = reading.gpu->cards.front();
    m_snapshot.card = card.card;
    m_snapshot.driver = card.driver;
    m_snapshot.busyPercent = busyPercentOf(*reading.gpu, card);
    m_snapshot.vramUsedBytes = card.vramUsedBytes.optional();
    m_snapshot.vramTotalBytes = card.vramTotalBytes.optional();
    // Memory in use beyond the whole, or of no whole, cannot be told.
    if (m_snapshot.vramUsedBytes && m_snapshot.vramTotalBytes &&
        (*m_snapshot.vramUsedBytes < 0 || *m_snapshot.vramUsedBytes > *m_snapshot.vramTotalBytes)) {
        // Only the used figure is dropped: 9 GiB in use of 8 still publishes the total of 8.
        m_snapshot.vramUsedBytes.reset();
    }
    // An unknown share adds no point, rather than a false 0. The long-term series is named by
    // card, while the snapshot's history runs on even if another card becomes the first.
    if (m_snapshot.busyPercent) {
        spans.add({SeriesGroup::GpuBusy, card.card}, time.at, *m_snapshot.busyPercent);
        BoundedHistory::append(m_snapshot.history, Sample(time.wall, *m_snapshot.busyPercent),
                               SamplingPace::maxHistory);
    }
    return true;
}

void GpuSampler::take(const SectionPass& pass)
{
    m_pending.push(take(pass.reader, pass.now));
}

bool GpuSampler::takePast(const PastReading& past, Clock::SteadyTimePoint, bool keep)
{
    const std::optional<GpuReading>& gpu = past.part<GpuReading>();
    if (!gpu)
        return false;
    if (keep)
        m_pending.push(take(*gpu));
    return true;
}

bool GpuSampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
