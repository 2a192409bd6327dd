// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a pass costs with the view model following the monitor: a pass on
// fake readings that change every section's figures, with and without a
// view model attached (span 0, the last 30 readings, and span 1, five
// minutes of 10 s intervals), so the difference is the view model's work.

#include "BenchmarkMain.h"
#include "FakeSystemReader.h"
#include "MonitorViewModel.h"
#include "PassRunner.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

constexpr int kinds = 4;

// Readings of pass n: every figure moves.
void setReadings(FakeSystemReader& reader, int n)
{
    std::vector<ProcessorTicks> ticks(8);
    for (int i = 0; i < 8; ++i)
        ticks[static_cast<std::size_t>(i)] = {n * 3 + i, n, n * 5, i % 2 ? n : 0};
    reader.setProcessorTicks(ticks);
    MemoryReading memory{1ull << 34, quint64(100000 + n % kinds * 1000), 5000, 4096};
    memory.swapTotalBytes = 1ull << 33;
    memory.swapFreeBytes = (1ull << 32) + quint64(n % kinds) * 4096;
    reader.setMemory(memory);
    reader.setDisk(DiskReading::sizes(1ull << 40, (1ull << 39) + quint64(n % kinds) * 4096));
    reader.setDiskCounters(DiskCounters{{QStringLiteral("nvme0n1"), {quint64(n) * 4096, 512}},
                                        {QStringLiteral("sda"), {quint64(n) * 512, 0}}});
    reader.setPressure(PressureReading{quint64(n) * 10000, quint64(n) * 100, quint64(n) * 5000});
    reader.setNetwork({{QStringLiteral("eth0"), ByteCounters{quint64(n) * 100000, 2000, true}},
                       {QStringLiteral("lo"), ByteCounters{quint64(n) * 10, 10, false}}});
}

void Pass(benchmark::State& state)
{
    const int span = static_cast<int>(state.range(0));
    auto reader = std::make_shared<FakeSystemReader>();
    setReadings(*reader, 0);
    PassRunner runner(reader);
    runner.clock().setStep(std::chrono::seconds(1));
    std::optional<MonitorViewModel> view;
    if (span >= 0) {
        view.emplace();
        view->setMonitor(&runner.monitor());
        view->setSpan(span);
    }
    int pass = 0;
    // Every history full first.
    for (int i = 0; i < 40; ++i) {
        setReadings(*reader, ++pass);
        runner.pass();
    }
    for (auto _ : state) {
        setReadings(*reader, ++pass);
        runner.pass();
    }
}

} // namespace

// -1: no view model.
BENCHMARK(Pass)->MeasureProcessCPUTime()->Arg(-1)->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
