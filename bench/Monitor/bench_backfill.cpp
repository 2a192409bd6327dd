// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What filling a machine's graphs from a Prometheus server's store costs
// the window's thread: reading a range answer (the captured one: 31 steps
// of a 15-processor machine, 130 KB), and putting a whole past (the 30
// bars and the three longer spans' steps, 124 readings) into a monitor,
// as processors grow.

#include "BenchmarkMain.h"
#include "FakeClock.h"
#include "FakeSystemReader.h"
#include "PrometheusRange.h"
#include "Vantora.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

namespace {

void ParseRange(benchmark::State& state)
{
    QFile file(QStringLiteral(VANTORA_REMOTE_FIXTURES "/prometheus-2.42-range-captured"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no fixture");
        return;
    }
    const QByteArray json = file.readAll();
    for (auto _ : state) {
        auto steps = PrometheusRange::parseMatrix(json);
        benchmark::DoNotOptimize(steps);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * json.size());
}

void FillMonitor(benchmark::State& state)
{
    const auto processors = static_cast<std::size_t>(state.range(0));
    // Readings 360, 60, 10 and 1 s apart, as the plan asks for them.
    QList<PastReading> readings;
    auto clock = std::make_shared<FakeClock>();
    Clock::TimePoint t = clock->now() - 4h;
    std::vector<ProcessorTicks> ticks(processors);
    quint64 bytes = 0;
    for (const auto step : {360s, 60s, 10s, 1s}) {
        for (int i = 0; i < 31; ++i) {
            t += step;
            for (ProcessorTicks& p : ticks) {
                p.user += 30 * static_cast<qint32>(step.count());
                p.idle += 70 * static_cast<qint32>(step.count());
            }
            bytes += 1000 * static_cast<quint64>(step.count());
            PastReading r;
            r.takenAt = t;
            r.processors = ticks;
            r.memory = MemoryReading{1u << 30, 1000, 1000, 4096, 0, 0};
            r.rootFileSystem = DiskReading::sizes(1000, 500);
            r.network = {{QStringLiteral("eth0"), {bytes, bytes, true}}};
            r.setPart(std::optional(DiskCounters{{QStringLiteral("sda"), {bytes, bytes}}}));
            r.setPart(std::optional(PressureReading{bytes, bytes, bytes}));
            readings.append(std::move(r));
        }
    }
    for (auto _ : state) {
        Vantora monitor(std::make_shared<FakeSystemReader>(), clock);
        monitor.fill(readings);
        // Until both updates have landed: the network's is the last.
        while (monitor.interfaces().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(ParseRange)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(FillMonitor)
    ->RangeMultiplier(4)
    ->Range(1, 256)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
