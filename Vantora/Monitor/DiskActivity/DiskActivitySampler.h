// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "DiskActivitySnapshot.h"
#include "DiskCounters.h"
#include "PendingReadings.h"
#include "Reading.h"
#include "ReadingRecord.h"
#include "SamplingPace.h"
#include "SectionSampler.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <optional>

// The disk activity section: the rates of the whole disks since the last
// reading of their counters.
class DiskActivitySampler : public SectionSampler
{
    Q_OBJECT

public:
    struct Reading
    {
        // One a disk in name order, and the names; nothing when the
        // reading failed.
        std::optional<QList<DiskIOStat>> rates;
        QStringList disks;
        // The seconds the rates cover.
        double elapsed = 0.0;
        // Whether the rates stand; nothing for a past reading. And why not.
        std::optional<bool> stands;
        QString reason;
        // A pass of another machine's outage, or the first reading after
        // one, which only starts the next rates: a gap in every series.
        bool gap = false;
    };

    using SectionSampler::SectionSampler;

    // Counters read at `now`, live or past: the same arithmetic.
    Reading take(const ::Reading<DiskCounters>& counters, Clock::SteadyTimePoint now);
    // The reader's, or the absent reading "not kept by this source" where
    // it has no disk activity source.
    Reading take(const SystemReader& reader, Clock::SteadyTimePoint now);
    Reading takePast(const std::optional<DiskCounters>& counters, Clock::SteadyTimePoint at);
    // Returns whether the snapshot changed.
    bool publish(const Reading& reading, const PassTime& time, SpanHistory& spans);
    void take(const SectionPass& pass) override;
    bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) override;
    bool publishNext(const PassTime& time, SpanHistory& spans) override;
    void markRead() override { m_record.take(true); }
    bool markAvailable() override { return setAvailable(true); }
    bool setAvailable(bool available, const QString& reason = {});

    const DiskActivitySnapshot& snapshot() const { return m_snapshot; }

private:
    Reading rates(const std::optional<DiskCounters>& counters, Clock::SteadyTimePoint now);
    void publishRates(const Reading& reading, const PassTime& time, SpanHistory& spans);

    ReadingRecord m_record;
    DiskActivitySnapshot m_snapshot;
    // Touched only by the readings of a pass, on the owner's thread.
    DiskCounters m_previous;
    Clock::SteadyTimePoint m_lastUpdate{};
    // The last reading's names in order and its rates, for the next to
    // write over.
    QStringList m_disks;
    QList<DiskIOStat> m_rates;
    PendingReadings<Reading> m_pending;
    // Another machine has been silent since the last counters.
    bool m_afterGap = false;
};
