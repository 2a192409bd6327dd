// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "FrequencyReading.h"
#include "FrequencySnapshot.h"
#include "PendingReadings.h"
#include "Reading.h"
#include "SaidOnce.h"
#include "SectionSampler.h"

#include <optional>

class SystemReader;

// The frequency section: the processors' clock from their policies.
class FrequencySampler : public SectionSampler
{
    Q_OBJECT

public:
    struct Reading
    {
        bool present = false;
        QString reason;
        // Nothing new (another machine's same reply again): the section
        // keeps what it shows.
        bool unchanged = false;
        std::optional<FrequencyReading> frequency;
    };

    explicit FrequencySampler(QObject* parent = nullptr);

    // A failure is said once; an absent reading not at all.
    Reading take(::Reading<FrequencyReading> reading);
    Reading take(const SystemReader& reader);
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);

    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;

    const FrequencySnapshot& snapshot() const { return m_snapshot; }

private:
    FrequencySnapshot m_snapshot;
    SaidOnce m_said;
    PendingReadings<Reading> m_pending;
};
