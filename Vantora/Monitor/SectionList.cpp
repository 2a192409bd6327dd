// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SectionList.h"

#include "DiskActivitySampler.h"
#include "FrequencySampler.h"
#include "GpuSampler.h"
#include "HeatSampler.h"
#include "PowerSampler.h"
#include "GroupsSampler.h"
#include "PressureSampler.h"
#include "SwapSampler.h"

// Creates the section samplers in a fixed order and returns plain pointers that the vector doesn't
// own: the parent deletes them as its children, so with a null parent the caller must.
std::vector<SectionSampler*> makeSectionSamplers(QObject* parent)
{
    return {new SwapSampler(parent),     new DiskActivitySampler(parent),
            new PressureSampler(parent), new GroupsSampler(parent),
            new HeatSampler(parent),     new PowerSampler(parent),
            new GpuSampler(parent),      new FrequencySampler(parent)};
}
