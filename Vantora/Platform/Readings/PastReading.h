// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "Clock.h"
#include "DiskReading.h"
#include "MemoryReading.h"
#include "ProcessorTicks.h"
#include "ReadingParts.h"

#include <optional>
#include <vector>

// What a pass would have read at an earlier moment, as a store of a
// machine's figures (a Prometheus server's) kept it: the same readings as
// SystemReader's, with the wall-clock time they were taken at. A missing
// figure is absent, as in a live reading. The records of the resources that
// come as sources are parts (part<T>() of the source's record), put in by
// the resource's own reading of the store.
struct PastReading : ReadingParts
{
    Clock::TimePoint takenAt;
    // Whether the differences from the reading before this one mean
    // anything: false after a gap in the store (the machine was not read
    // for a while), where this reading only starts new ones.
    bool continues = true;

    std::optional<std::vector<ProcessorTicks>> processors;
    std::optional<MemoryReading> memory;
    DiskReading rootFileSystem;
    InterfaceCounters network;
};
