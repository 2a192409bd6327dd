// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MemoryReading.h"
#include "Reading.h"
#include "ReadingRecord.h"
#include "Sample.h"
#include "SamplingPace.h"
#include "SpaceUse.h"
#include "SpanHistory.h"
#include "Standing.h"

#include <QList>

#include <optional>

// The memory section of the monitor: used, free and total bytes and the
// share in use, with its history and coarse history. A publish writes the
// whole group before the monitor announces any of it.
class MemorySampler
{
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
    // The fields a publish wrote, in the order they are announced.
    enum Change : unsigned
    {
        Free = 1u << 0,
        Used = 1u << 1,
        Total = 1u << 2,
        History = 1u << 3,
        Available = 1u << 4,
        Reason = 1u << 5,
    };

    Reading take(const ::Reading<MemoryReading>& reading);
    static Reading takePast(const std::optional<MemoryReading>& reading)
    {
        return {use(reading), std::nullopt, {}, false};
    }
    unsigned publish(const Reading& reading, const PassTime& time, SpanHistory& spans);
    void markRead() { m_record.take(true); }
    unsigned setAvailable(bool available, const QString& reason = {})
    {
        return m_standing.set(available, reason, Available, Reason);
    }
    bool hasRead() const { return m_record.read(); }

    // Memory as free shows it; nothing for a reading that failed or that
    // gives a machine without memory.
    static std::optional<SpaceUse> use(const std::optional<MemoryReading>& reading);

    quint64 used() const { return m_use.used; }
    quint64 free() const { return m_use.free; }
    quint64 total() const { return m_use.total; }
    const QList<Sample>& history() const { return m_history; }
    bool available() const { return m_standing.available; }
    // Why the figures are not available; empty while they are.
    const QString& reason() const { return m_standing.reason; }

private:
    ReadingRecord m_record;
    SpaceUse m_use;
    QList<Sample> m_history;
    Standing m_standing;
};
