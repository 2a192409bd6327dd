// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeSystemReader.h"
#include "FrequencySource.h"
#include "GpuSource.h"
#include "HeatSource.h"
#include "PowerSource.h"

#include <memory>

// A fake reader that has sensors, a clock, power supplies and a graphics
// card too: each source gives what the test set last, absent until then,
// as on a machine without such hardware. The heat source keeps the sensors
// it was last asked to follow, the GPU's whether the clients were last
// asked to be watched.
class FakeHardware : public FakeSystemReader
{
public:
    FakeHardware()
    {
        addSource(heat);
        addSource(frequency);
        addSource(power);
        addSource(gpu);
    }

    template <typename T> struct Given
    {
        Reading<T> reading = ReadingFailure::missing(QStringLiteral("none on this machine"));
    };
    struct Heat : HeatSource, Given<HeatReading>
    {
        Reading<HeatReading> heat() override { return reading; }
        void followOnly(const QStringList& keys) override { followed = keys; }
        std::optional<QStringList> followed;
    };
    struct Frequency : FrequencySource, Given<FrequencyReading>
    {
        Reading<FrequencyReading> frequency() override { return reading; }
    };
    struct Power : PowerSource, Given<PowerReading>
    {
        Reading<PowerReading> power() override { return reading; }
    };
    struct Gpu : GpuSource, Given<GpuReading>
    {
        Reading<GpuReading> gpu(std::chrono::nanoseconds) override { return reading; }
        void watchClients(bool w) override { watched = w; }
        std::optional<bool> watched;
    };

    // Set before the pass that should read them (the monitor reads them on
    // its own thread only for the network; these on the test's).
    const std::shared_ptr<Heat> heat = std::make_shared<Heat>();
    const std::shared_ptr<Frequency> frequency = std::make_shared<Frequency>();
    const std::shared_ptr<Power> power = std::make_shared<Power>();
    const std::shared_ptr<Gpu> gpu = std::make_shared<Gpu>();
};
