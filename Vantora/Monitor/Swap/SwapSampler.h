// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MemoryReading.h"
#include "PendingReadings.h"
#include "Reading.h"
#include "ReadingRecord.h"
#include "SamplingPace.h"
#include "SectionSampler.h"
#include "SpaceUse.h"
#include "SpanHistory.h"
#include "SwapSnapshot.h"

#include <optional>

// The swap section: its figures come with the memory reading.
class SwapSampler : public SectionSampler
{
    Q_OBJECT

public:
    struct Reading
    {
        std::optional<SpaceUse> use;
        // Whether the figures stand; nothing for a past reading. And why not.
        std::optional<bool> stands;
        QString reason;
        // A gap in the history: no bar for this pass.
        bool gap = false;
    };

    using SectionSampler::SectionSampler;

    Reading take(const ::Reading<MemoryReading>& reading);
    static Reading takePast(const std::optional<MemoryReading>& reading)
    {
        return {use(reading), std::nullopt, {}};
    }
    // Returns whether the snapshot changed.
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);
    void take(const SectionPass& pass) override { m_pending.push(take(pass.memory)); }
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;
    void markRead() override { m_record.take(true); }
    bool markAvailable() override { return setAvailable(true); }
    bool setAvailable(bool available, const QString& reason = {});

    // Swap as free shows it; nothing when the memory reading failed.
    static std::optional<SpaceUse> use(const std::optional<MemoryReading>& reading);

    const SwapSnapshot& snapshot() const { return m_snapshot; }

private:
    ReadingRecord m_record;
    SwapSnapshot m_snapshot;
    PendingReadings<Reading> m_pending;
};
