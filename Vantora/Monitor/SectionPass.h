// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "MemoryReading.h"
#include "Reading.h"

class SystemReader;

// What a pass hands each section: the reader, the memory reading it took
// for the memory figures (a section whose figures come in the same
// reading takes them from it rather than read the file again), and the
// time it read at.
struct SectionPass
{
    SystemReader& reader;
    const ::Reading<MemoryReading>& memory;
    Clock::SteadyTimePoint now;
};
