// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "Clock.h"
#include "NetworkStat.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One network pass's rates on their way from the monitor's background
// thread to its properties and its coarse history.
//
// A full pass read every interface listed. Between full passes, while the
// monitor is told that only some interfaces count, a pass reads those
// alone: the others' rates come with the next full pass, as the means over
// every pass since the last one.
struct NetworkPass
{
    // The interfaces that moved data, with their rates: of those read.
    QList<NetworkStat> moved;
    // The listing of the last full pass (this one's when full).
    InterfaceCounters present;
    bool full = true;
    // The interfaces read at every pass since the last full pass, and at
    // this one; nothing when every interface was.
    std::optional<QSet<QString>> everyPass;
    // Passes since the last full pass, this one included: on a full pass,
    // how many passes the other interfaces' rates stand for.
    int passes = 1;
    // When the counters were read; the seconds that the rates of the
    // interfaces read at every pass cover, and those that the others'
    // cover (the time since the last full pass; full passes only).
    Clock::SteadyTimePoint at{};
    double elapsed = 0.0;
    double sinceFull = 0.0;
    // A pass of another machine's outage, or the first reading after one,
    // which only starts the next rates: a gap in every series, no rate
    // shown or averaged over it.
    bool gap = false;

    bool readEveryPass(const QString& name) const
    {
        return !everyPass || everyPass->contains(name);
    }
};
