// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "HeatReading.h"
#include "HeatSnapshot.h"
#include "PendingReadings.h"
#include "Reading.h"
#include "SaidOnce.h"
#include "SectionSampler.h"

#include <optional>

class SystemReader;

// The temperatures section: every sensor and fan, the chosen sensor or the
// hottest, and a history a sensor.
class HeatSampler : public SectionSampler
{
    Q_OBJECT

public:
    struct Reading
    {
        // Whether the machine has sensors at all, and whether this reading
        // gave them; why not.
        bool present = false;
        QString reason;
        // Nothing new (another machine's same reply again): the section
        // keeps what it shows.
        bool unchanged = false;
        std::optional<HeatReading> heat;
    };

    explicit HeatSampler(QObject* parent = nullptr);

    // A failure is said once (vantora.monitor); an absent reading (no
    // sensor on this machine) is not said at all.
    Reading take(::Reading<HeatReading> reading);
    // The reader's, or absent where it has no heat source.
    Reading take(const SystemReader& reader);
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);

    // Shows the sensor of this key; empty: the hottest. Announces the
    // change at once, from the last reading.
    void choose(const QString& key);

    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;

    const HeatSnapshot& snapshot() const { return m_snapshot; }

private:
    // The shown sensor's figures from the snapshot's sensors.
    void showChosen();

    HeatSnapshot m_snapshot;
    QString m_hottestKey; // of the last reading
    // The shown sensor's key, and the one the source was last told to
    // follow: a pass's readings and its publishing run on the same thread
    // (the main one), which alone touches these.
    QString m_followKey;
    std::optional<QString> m_toldKey;
    SaidOnce m_said;
    PendingReadings<Reading> m_pending;
};
