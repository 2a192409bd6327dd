// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "PastReading.h"
#include "SamplingPace.h"
#include "SectionPass.h"
#include "SpanHistory.h"

#include <QObject>

// A section of the monitor that publishes one snapshot of its figures. A
// pass asks it to take its reading on the thread that reads, and later, on
// the owner's thread, to publish the oldest one taken; each publish that
// changes the snapshot ends with one snapshotChanged(), which the monitor
// holds back while it puts a past in, to announce once after.
class SectionSampler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes this pass's reading and keeps it, worked out, for a publish.
    virtual void take(const SectionPass& pass) = 0;
    // A past reading at `at`, worked out as a live one would be; kept for a
    // publish unless `keep` is false (a reading that only starts the
    // differences). Returns whether it gave figures to show.
    virtual bool takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep) = 0;
    // Publishes the oldest reading kept and not yet published; returns
    // whether the snapshot changed.
    virtual bool publishNext(const PassTime& time, SpanHistory& spans) = 0;
    // Once a past that gave figures is in: the section counts as read (on
    // the thread that reads), then as available (on the owner's thread;
    // returns whether the snapshot changed). Nothing for a section whose
    // availability follows its readings alone.
    virtual void markRead() {}
    virtual bool markAvailable() { return false; }

    // Emits snapshotChanged(); the monitor's to call, after a publish.
    void announce() { emit snapshotChanged(); }

signals:
    void snapshotChanged();
};
