// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a pass costs the processor rows, whatever is on screen: the
// monitor's histories of 16 to 1,024 processors taken in, each processor's
// series one reading on from the last, as the monitor hands them over.

#include "ProcessorListModel.h"

#include "BoundedHistory.h"
#include "Vantora.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void TakeHistories(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QList<QList<Sample>> history(n);
    Sample::TimePoint t{};
    int pass = 0;
    // Loads that move at every reading, as on a busy machine.
    const auto step = [&] {
        t += std::chrono::seconds(1);
        ++pass;
        for (int i = 0; i < n; ++i)
            BoundedHistory::append(history[i], Sample(t, (pass * 7 + i * 13) % 101),
                                   Vantora::maxHistory);
    };
    for (int i = 0; i < Vantora::maxHistory; ++i)
        step();
    ProcessorListModel model;
    model.setHistory(history);
    for (auto _ : state) {
        state.PauseTiming();
        step();
        state.ResumeTiming();
        model.setHistory(history);
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(TakeHistories)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
