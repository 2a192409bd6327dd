// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CPUUsageHelper.h"
#include "CpuLoad.h"
#include "ProcessorTicks.h"
#include "Reading.h"
#include "ReadingRecord.h"
#include "Sample.h"
#include "SamplingPace.h"
#include "SpanHistory.h"
#include "Standing.h"

#include <QList>

#include <optional>
#include <vector>

// The processors' section of the monitor: the overall load and each
// processor's, their histories and coarse history, and which processors
// are online. Its figures are published by the monitor, which announces
// each change a publish returns.
class CpuSampler
{
public:
    // One pass's reading worked out: the loads (nothing when it failed),
    // whether the figures stand (nothing for a past reading) and why not.
    struct Reading
    {
        std::optional<CpuLoad> load;
        std::optional<bool> stands;
        QString reason;
        // A gap in the histories: no bar for this pass.
        bool gap = false;
    };
    // The fields a publish wrote, in the order they are announced.
    enum Change : unsigned
    {
        Usage = 1u << 0,
        History = 1u << 1,
        CoreUsages = 1u << 2,
        CoreOnline = 1u << 3,
        CoreHistory = 1u << 4,
        Available = 1u << 5,
        Reason = 1u << 6,
    };

    // A live pass's ticks, or their failure. After a gap, the first ticks
    // are only where the next load starts from, and a gap themselves: a
    // load over the whole gap would read as one second's.
    Reading take(const ::Reading<std::vector<ProcessorTicks>>& ticks);
    // A past reading's ticks, with the same arithmetic.
    Reading takePast(const std::optional<std::vector<ProcessorTicks>>& ticks);
    unsigned publish(const Reading& reading, const PassTime& time, SpanHistory& spans);
    // After a past put in with some loads: the figures stand.
    void markRead() { m_record.take(true); }
    unsigned setAvailable(bool available, const QString& reason = {})
    {
        return m_standing.set(available, reason, Available, Reason);
    }
    bool hasRead() const { return m_record.read(); }

    double usage() const { return m_usage; }
    const QList<Sample>& history() const { return m_history; }
    const QList<double>& coreUsages() const { return m_coreUsages; }
    const QList<QList<Sample>>& coreHistory() const { return m_coreHistory; }
    const QList<bool>& coreOnline() const { return m_coreOnline; }
    bool available() const { return m_standing.available; }
    // Why the figures are not available; empty while they are.
    const QString& reason() const { return m_standing.reason; }

private:
    unsigned publishLoad(const CpuLoad& load, const PassTime& time, SpanHistory& spans);

    CPUUsageHelper m_helper;
    ReadingRecord m_record;
    bool m_afterGap = false;
    double m_usage = 0.0;
    QList<Sample> m_history;
    QList<double> m_coreUsages;
    QList<QList<Sample>> m_coreHistory;
    QList<bool> m_coreOnline;
    Standing m_standing;
};
