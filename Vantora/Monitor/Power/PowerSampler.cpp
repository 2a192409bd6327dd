// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PowerSampler.h"

#include "HardwareStanding.h"

#include "PowerSource.h"

#include "BoundedHistory.h"
#include "LogCategories.h"
#include "SystemReader.h"

// Turns power supply readings into the snapshot, the battery series and the charge history. The
// take() overloads reduce an answer to a Reading; the pass and past entry points queue it in
// m_pending, and publishNext() hands the oldest to publish(), the one place where the snapshot
// changes.
PowerSampler::PowerSampler(QObject* parent) : SectionSampler(parent), m_said(vantoraMonitor()) {}

PowerSampler::Reading PowerSampler::take(const SystemReader& reader)
{
    PowerSource* source = reader.source<PowerSource>();
    return take(source ? source->power() : ReadingFailure::notKept());
}

PowerSampler::Reading PowerSampler::take(::Reading<PowerReading> reading)
{
    const HardwareStanding standing =
        HardwareStanding::of(reading, PowerSnapshot().reason, m_said, QStringLiteral("power"));
    Reading r;
    r.unchanged = standing.unchanged;
    r.present = standing.present;
    r.reason = standing.reason;
    if (reading)
        r.power = std::move(reading.optional());
    // A successful reading can still end as not present: with only a mouse's battery, publish()
    // treats the section as unavailable.
    if (r.power) {
        // Supplies that are neither the machine's battery nor mains (a
        // mouse's battery, a USB port) give the section nothing to show.
        r.present = r.power->battery() || r.power->mainsOnly();
    }
    return r;
}

bool PowerSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    const bool available = reading.power.has_value() && reading.present;
    const QString reason = available ? QString() : reading.reason;
    // Must come before the comparison below, which would take an unchanged reading without power
    // for a loss of the supplies.
    if (reading.unchanged)
        return false;
    // Hardware that the machine lacks changes nothing: the section stays
    // hidden and silent.
    if (!reading.present && !m_snapshot.present)
        return false;
    bool changed = false;
    // Supplies that have just gone still reach this point, because the snapshot has present set,
    // and so the section gets hidden. The old battery figures stay in the snapshot, as the return
    // below comes before their reset.
    if (reading.present != m_snapshot.present || available != m_snapshot.available ||
        reason != m_snapshot.reason) {
        m_snapshot.present = reading.present;
        m_snapshot.available = available;
        m_snapshot.reason = reason;
        changed = true;
    }
    if (!available)
        return changed;

    const PowerReading& power = *reading.power;
    const PowerSupply* battery = power.battery();
    m_snapshot.mainsOnly = power.mainsOnly();
    m_snapshot.batteryName = battery ? battery->name : QString();
    m_snapshot.status = battery ? battery->status : QString();
    // Reset first, so that a change from battery to mains leaves no old figures behind.
    m_snapshot.percent.reset();
    m_snapshot.watts.reset();
    m_snapshot.secondsToEmpty.reset();
    m_snapshot.secondsToFull.reset();
    if (battery) {
        // 0 and 100 are accepted; 104 leaves percent empty, and then neither the series nor the
        // history gets a sample.
        if (battery->capacityPercent && *battery->capacityPercent >= 0 &&
            *battery->capacityPercent <= 100)
            m_snapshot.percent = battery->capacityPercent;
        m_snapshot.watts = battery->watts;
        m_snapshot.secondsToEmpty = battery->secondsToEmpty;
        m_snapshot.secondsToFull = battery->secondsToFull;
    }
    if (m_snapshot.percent) {
        spans.add({SeriesGroup::Battery, {}}, time.at, double(*m_snapshot.percent));
        BoundedHistory::append(m_snapshot.history, Sample(time.wall, double(*m_snapshot.percent)),
                               SamplingPace::maxHistory);
    }
    return true;
}

void PowerSampler::take(const SectionPass& pass)
{
    m_pending.push(take(pass.reader));
}

bool PowerSampler::takePast(const PastReading& past, Clock::SteadyTimePoint, bool keep)
{
    const std::optional<PowerReading>& power = past.part<PowerReading>();
    if (!power)
        return false;
    // The result tells whether the past reading held power, whatever `keep` is. Skipping take() is
    // enough here, as no figure depends on the reading before.
    if (keep)
        m_pending.push(take(*power));
    return true;
}

bool PowerSampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
