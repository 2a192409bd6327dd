// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "PendingReadings.h"
#include "PowerReading.h"
#include "PowerSnapshot.h"
#include "Reading.h"
#include "SaidOnce.h"
#include "SectionSampler.h"

#include <optional>

class SystemReader;

// The power section: the machine's battery, or mains power alone.
class PowerSampler : public SectionSampler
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
        std::optional<PowerReading> power;
    };

    explicit PowerSampler(QObject* parent = nullptr);

    // A failure is said once; an absent reading not at all.
    Reading take(::Reading<PowerReading> reading);
    Reading take(const SystemReader& reader);
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);

    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;

    const PowerSnapshot& snapshot() const { return m_snapshot; }

private:
    PowerSnapshot m_snapshot;
    SaidOnce m_said;
    PendingReadings<Reading> m_pending;
};
