// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "GpuReading.h"
#include "GpuSnapshot.h"
#include "PendingReadings.h"
#include "Reading.h"
#include "SaidOnce.h"
#include "SectionSampler.h"

#include <atomic>
#include <optional>

class SystemReader;

// The GPU section: the first card's busy share and video memory.
class GpuSampler : public SectionSampler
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
        std::optional<GpuReading> gpu;
    };

    explicit GpuSampler(QObject* parent = nullptr);

    // A failure is said once; an absent reading not at all.
    Reading take(::Reading<GpuReading> reading);
    Reading take(const SystemReader& reader, Clock::SteadyTimePoint now);
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);

    // Whether the section is shown: only then are the DRM clients looked
    // for (a look at every process's descriptors), from the next reading.
    void setShown(bool shown) { m_shown.store(shown, std::memory_order_relaxed); }

    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;

    const GpuSnapshot& snapshot() const { return m_snapshot; }

    // The card's busy share in percent: the driver's figure where it gives
    // one, else its busiest engine's over the clients; none when neither
    // is there or the figure cannot be true.
    static std::optional<double> busyPercentOf(const GpuReading& reading, const GpuCard& card);

private:
    GpuSnapshot m_snapshot;
    std::atomic<bool> m_shown{false};
    SaidOnce m_said;
    PendingReadings<Reading> m_pending;
};
