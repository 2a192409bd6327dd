// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a longer span costs the dashboard each pass: every graph's 30 bars
// read from the monitor's intervals, for up to 1,024 processors (one
// graph each) and the network sums over up to 1,000 interfaces, counting
// all of them (the total's own series) or every other one by name.

#include "SpanBars.h"

#include <benchmark/benchmark.h>

namespace {

// Three hours of readings, one every 5 s, for `processors` processors and
// `interfaces` interfaces.
void fill(SpanHistory& spans, int processors, int interfaces)
{
    const QList<double> loads(processors, 42.0);
    QStringList names;
    for (int i = 0; i < interfaces; ++i)
        names << QStringLiteral("veth%1").arg(i);
    for (int s = 0; s < 3 * 3600; s += 5) {
        const Clock::SteadyTimePoint t{std::chrono::seconds(s)};
        spans.addEach(SeriesGroup::Core, loads, t);
        for (const QString& name : names)
            spans.add({SeriesGroup::Download, name}, t, 1000.0 + s % 7, 5.0);
        spans.add({SeriesGroup::Download, {}}, t, 1000.0 * interfaces, 5.0);
    }
}

void ProcessorBars(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int ring = static_cast<int>(state.range(1));
    SpanHistory spans;
    fill(spans, n, 0);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            SpanBars bars = SpanBars::of(spans, {SeriesGroup::Core, QString::number(i)}, ring);
            benchmark::DoNotOptimize(bars.means.constData());
        }
    }
    state.SetComplexityN(n);
}

void NetworkBars(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QSet<QString> half;
    for (int i = 0; i < n; i += 2)
        half.insert(QStringLiteral("veth%1").arg(i));
    const NetworkFilter filter = state.range(1) == 0 ? NetworkFilter() : NetworkFilter::only(half);
    SpanHistory spans;
    fill(spans, 0, n);
    for (auto _ : state) {
        SpanBars bars = SpanBars::sum(spans, SeriesGroup::Download, filter, 2);
        benchmark::DoNotOptimize(bars.means.constData());
    }
    state.SetComplexityN(n);
}

} // namespace

// range(1) of ProcessorBars: the ring (0: 5 minutes, 2: 3 hours).
BENCHMARK(ProcessorBars)->ArgsProduct({{16, 256, 1024}, {0, 2}});
// range(1) of NetworkBars: 0 counts all, 1 every other interface by name.
BENCHMARK(NetworkBars)->ArgsProduct({{10, 100, 1000}, {0, 1}});

BENCHMARK_MAIN();
