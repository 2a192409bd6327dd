// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "PendingReadings.h"
#include "PressureReading.h"
#include "PressureSnapshot.h"
#include "Reading.h"
#include "SaidOnce.h"
#include "SamplingPace.h"
#include "SectionSampler.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <optional>

// The pressure section: the shares of the time since the last reading in
// which tasks stalled.
class PressureSampler : public SectionSampler
{
    Q_OBJECT

public:
    struct Shares
    {
        double cpu = 0.0;
        double memory = 0.0;
        double io = 0.0;
    };
    struct Reading
    {
        // Whether the system gave a reading at all, and why not.
        bool available = false;
        QString reason;
        // Why not: another machine's reply (remote), or none of use came
        // from it (an outage), which leaves the snapshot as it stands, a gap
        // in its histories.
        bool remote = false;
        bool outage = false;
        // The first reading after an outage, which only starts the next
        // shares: a gap too.
        bool gap = false;
        // Nothing for the first reading and for one with no time passed.
        std::optional<Shares> shares;
    };

    explicit PressureSampler(QObject* parent = nullptr);

    // A live reading taken at `now`. A failure is said once (vantora.monitor), and
    // again when it fails after it has read once more; an absent reading
    // (the system keeps none) is said once for good. Another machine's
    // outage is said by its reader, not here.
    Reading take(const ::Reading<PressureReading>& reading, Clock::SteadyTimePoint now);
    // The reader's, or the absent reading "not kept by this source" where
    // it has no pressure source.
    Reading take(const SystemReader& reader, Clock::SteadyTimePoint now);
    Reading takePast(const std::optional<PressureReading>& reading, Clock::SteadyTimePoint at);
    // Returns whether the snapshot changed.
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);

    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;

    const PressureSnapshot& snapshot() const { return m_snapshot; }

private:
    PressureSnapshot m_snapshot;
    // Touched only by the readings of a pass, on the owner's thread.
    std::optional<PressureReading> m_previous;
    bool m_afterOutage = false;
    Clock::SteadyTimePoint m_lastUpdate{};
    SaidOnce m_said;
    PendingReadings<Reading> m_pending;
};
