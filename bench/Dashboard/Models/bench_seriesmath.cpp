// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the dashboard's network math costs each pass: the per-interface
// histories summed into the two graphs, and the newest rates into the two
// texts, as interfaces grow, counting all of them, half or one.

#include "NetworkFilter.h"
#include "SeriesMath.h"

#include <benchmark/benchmark.h>

namespace {

// n interfaces of different ages: the i-th has i % 30 + 1 records, so that
// most series are shorter than the longest, as after containers come and go.
Vantora::NetworkHistory historyOf(int n)
{
    Vantora::NetworkHistory history;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("veth%1").arg(i);
        QList<NetworkStat> series;
        for (int k = 0; k <= i % Vantora::maxHistory; ++k)
            series.append(NetworkStat(name, 1000 + k, 100 + k));
        history.insert(name, series);
    }
    return history;
}

// range(1): 0 counts all, 1 every other interface by name, 2 one interface.
NetworkFilter filterOf(int n, int kind)
{
    if (kind == 0)
        return {};
    QSet<QString> names;
    for (int i = kind == 1 ? 0 : n - 1; i < n; i += 2)
        names.insert(QStringLiteral("veth%1").arg(i));
    return NetworkFilter::only(names);
}

void AggregateHistory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Vantora::NetworkHistory history = historyOf(n);
    const NetworkFilter filter = filterOf(n, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SeriesMath::aggregateNetworkHistory(&NetworkStat::rxBps, history, filter));
        benchmark::DoNotOptimize(
            SeriesMath::aggregateNetworkHistory(&NetworkStat::txBps, history, filter));
    }
}

void TotalRate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QList<NetworkStat> stats;
    for (int i = 0; i < n; ++i)
        stats.append(NetworkStat(QStringLiteral("veth%1").arg(i), 1000, 100));
    const NetworkFilter filter = filterOf(n, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SeriesMath::totalRate(&NetworkStat::rxBps, stats, filter));
        benchmark::DoNotOptimize(SeriesMath::totalRate(&NetworkStat::txBps, stats, filter));
    }
}

} // namespace

BENCHMARK(AggregateHistory)->ArgsProduct({{1, 10, 100, 1000}, {0, 1, 2}});
BENCHMARK(TotalRate)->ArgsProduct({{1, 10, 100, 1000}, {0, 1, 2}});

BENCHMARK_MAIN();
