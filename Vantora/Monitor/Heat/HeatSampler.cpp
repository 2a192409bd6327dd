// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HeatSampler.h"

#include "HardwareStanding.h"

#include "HeatSource.h"

#include "BoundedHistory.h"
#include "LogCategories.h"
#include "SystemReader.h"

#include <algorithm>

namespace {

// The test is on the optional, not on the number, so a reading of 0 gives 0.0 and not "none";
// 47250 gives 47.25.
std::optional<double> celsiusOf(std::optional<qint64> millidegrees)
{
    return millidegrees ? std::optional<double>(double(*millidegrees) / 1000.0) : std::nullopt;
}

} // namespace

HeatSampler::HeatSampler(QObject* parent) : SectionSampler(parent), m_said(vantoraMonitor()) {}

// One live pass: tells the source which sensor is shown, then reads. The key was left by the last
// showChosen(), so a newly shown sensor is followed from the next pass on.
HeatSampler::Reading HeatSampler::take(const SystemReader& reader)
{
    HeatSource* source = reader.source<HeatSource>();
    if (!source)
        return take(ReadingFailure::notKept());
    // The shown sensor every pass, the others every few seconds.
    if (m_toldKey != m_followKey) {
        // m_toldKey starts without a value and so differs even from an empty key: the first pass
        // tells the source in every case, later ones only after a change.
        source->followOnly(m_followKey.isEmpty() ? QStringList() : QStringList{m_followKey});
        m_toldKey = m_followKey;
    }
    return take(source->heat());
}

HeatSampler::Reading HeatSampler::take(::Reading<HeatReading> reading)
{
    // Worked out before the reading's value is moved out below.
    const HardwareStanding standing =
        HardwareStanding::of(reading, HeatSnapshot().reason, m_said, QStringLiteral("heat"));
    Reading r;
    r.unchanged = standing.unchanged;
    r.present = standing.present;
    r.reason = standing.reason;
    if (reading)
        r.heat = std::move(reading.optional());
    return r;
}

// Brings the snapshot up to date and says whether it may have changed. A failed reading touches
// only the three standing fields, so the last sensors, figures and histories stay in place.
bool HeatSampler::publish(const Reading& reading, const PassTime& time, SpanHistory& spans)
{
    const bool available = reading.heat.has_value();
    const QString reason = available ? QString() : reading.reason;
    if (reading.unchanged)
        return false;
    // Hardware that the machine lacks changes nothing: the section stays
    // hidden and silent.
    if (!reading.present && !m_snapshot.present)
        return false;
    bool changed = false;
    if (reading.present != m_snapshot.present || available != m_snapshot.available ||
        reason != m_snapshot.reason) {
        m_snapshot.present = reading.present;
        m_snapshot.available = available;
        m_snapshot.reason = reason;
        changed = true;
    }
    if (!available)
        return changed;

    const HeatReading& heat = *reading.heat;
    // The names are made again only when the sensors changed (a look found
    // others); a pass writes the values alone.
    const bool same =
        qsizetype(heat.sensors.size()) == m_snapshot.sensors.size() &&
        qsizetype(heat.fans.size()) == m_snapshot.fans.size() &&
        std::equal(heat.sensors.cbegin(), heat.sensors.cend(), m_snapshot.sensors.cbegin(),
                   [](const TemperatureSensor& a, const HeatSnapshot::Sensor& b) {
                       return a.key == b.key;
                   }) &&
        std::equal(heat.fans.cbegin(), heat.fans.cend(), m_snapshot.fans.cbegin(),
                   [](const FanSensor& a, const HeatSnapshot::Fan& b) { return a.key == b.key; });
    // The sizes have to be compared first, as std::equal with three iterators does not look for
    // the end of the second range. Order counts too: the same keys in another order rebuild the
    // lists.
    if (!same) {
        m_snapshot.sensors.clear();
        m_snapshot.fans.clear();
        for (const TemperatureSensor& s : heat.sensors)
            m_snapshot.sensors.append({s.key, s.name(), s.chip, s.label, {}, {}, {}});
        for (const FanSensor& f : heat.fans)
            m_snapshot.fans.append({f.key, f.name(), f.chip, f.label, {}, {}});
    }
    // By now both lists run parallel to the reading, index by index, whether they were kept or
    // just rebuilt.
    for (std::size_t i = 0; i < heat.sensors.size(); ++i) {
        const TemperatureSensor& s = heat.sensors[i];
        HeatSnapshot::Sensor& out = m_snapshot.sensors[qsizetype(i)];
        out.celsius = s.celsius();
        out.criticalCelsius = celsiusOf(s.criticalMillidegrees);
        out.reason = s.millidegrees ? QString() : s.millidegrees.reason();
    }
    for (std::size_t i = 0; i < heat.fans.size(); ++i) {
        const FanSensor& f = heat.fans[i];
        HeatSnapshot::Fan& out = m_snapshot.fans[qsizetype(i)];
        out.rpm = f.rpm.optional();
        out.reason = f.rpm ? QString() : f.rpm.reason();
    }

    // The histories of the hottest and of the chosen sensor: the others'
    // start when one is chosen.
    constexpr qsizetype maxHistory = SamplingPace::maxHistory;
    // Each value goes to two places under one key: the spans, at time.at, and the snapshot's short
    // history, at time.wall.
    const auto record = [&](const QString& key, double celsius) {
        spans.add({SeriesGroup::Temperature, key}, time.at, celsius);
        BoundedHistory::append(m_snapshot.histories[key], Sample(time.wall, celsius), maxHistory);
    };
    // A chosen sensor that is also the hottest is recorded twice, under its own key and under the
    // empty one, so that either history can be shown by itself.
    if (!m_snapshot.chosenKey.isEmpty()) {
        for (const TemperatureSensor& s : heat.sensors) {
            if (s.key == m_snapshot.chosenKey && s.millidegrees)
                record(s.key, double(*s.millidegrees) / 1000.0);
        }
    }
    const TemperatureSensor* hottest = heat.hottest();
    if (hottest && hottest->celsius())
        record(QString(), *hottest->celsius());
    // Set before showChosen(), which falls back on this key.
    m_hottestKey = hottest ? hottest->key : QString();
    showChosen();
    return true;
}

// Works on the last published sensors, without waiting for a pass. The key is kept even when no
// sensor has it, so the choice holds once that sensor appears. Its history gains values only from
// the next publish() on.
void HeatSampler::choose(const QString& key)
{
    if (key == m_snapshot.chosenKey)
        return;
    m_snapshot.chosenKey = key;
    showChosen();
    announce();
}

void HeatSampler::showChosen()
{
    // An empty key finds nothing: no choice leads on to the hottest, and no hottest leads to the
    // cleared state below.
    const auto find = [this](const QString& key) {
        return std::find_if(
            m_snapshot.sensors.cbegin(), m_snapshot.sensors.cend(),
            [&](const HeatSnapshot::Sensor& s) { return !key.isEmpty() && s.key == key; });
    };
    // A chosen sensor that this machine has not (gone, or another machine's
    // choice): the hottest, named as such.
    auto shown = find(m_snapshot.chosenKey);
    // Has to agree with the keys that publish() records under: the sensor's own when it was
    // chosen, the empty one for the hottest.
    m_snapshot.historyKey = m_snapshot.chosenKey;
    if (shown == m_snapshot.sensors.cend()) {
        shown = find(m_hottestKey);
        m_snapshot.historyKey.clear();
    }
    if (shown == m_snapshot.sensors.cend()) {
        m_followKey.clear();
        m_snapshot.shownKey.clear();
        m_snapshot.shownName.clear();
        m_snapshot.celsius.reset();
        m_snapshot.marginCelsius.reset();
        return;
    }
    m_snapshot.shownKey = shown->key;
    // The next live take() passes this on to the source.
    m_followKey = shown->key;
    m_snapshot.shownName = shown->name;
    m_snapshot.celsius = shown->celsius;
    // With a critical value of 95 and 62.5 now, 32.5 is left. Above the critical value the margin
    // is negative.
    m_snapshot.marginCelsius =
        shown->celsius && shown->criticalCelsius
            ? std::optional<double>(*shown->criticalCelsius - *shown->celsius)
            : std::nullopt;
}

// Only queues the reading; the snapshot changes when publishNext() takes it out again.
void HeatSampler::take(const SectionPass& pass)
{
    m_pending.push(take(pass.reader));
}

// The result says whether the past pass held temperatures, not whether they were queued: with keep
// false they are dropped and it is still true.
bool HeatSampler::takePast(const PastReading& past, Clock::SteadyTimePoint, bool keep)
{
    const std::optional<HeatReading>& heat = past.part<HeatReading>();
    if (!heat)
        return false;
    if (keep)
        m_pending.push(take(*heat));
    return true;
}

bool HeatSampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    // One reading a call, the oldest first. An empty queue gives false and leaves the snapshot
    // alone.
    const std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(*r, time, spans);
}
