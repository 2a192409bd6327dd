// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What fitting the three summary lines to one font size costs each pass,
// as their figures change from one pass to the next. Runs offscreen.

#include "BenchmarkMain.h"
#include "FixedFont.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The summary lines of pass i: every figure moves, the lines keep their shape.
QStringList linesOf(int i)
{
    const double percent = (i * 37 % 10000) / 100.0;
    const double used = 1 + (i * 13 % 1500) / 100.0;
    return {
        QStringLiteral("Usage: %1%").arg(percent, 0, 'f', 2),
        QStringLiteral("Used: %1 GiB  Free: %2 GiB  Total: 16.00 GiB")
            .arg(used, 0, 'f', 2)
            .arg(16 - used, 0, 'f', 2),
        QStringLiteral("Used: 412.%1 GiB  Free: 503.20 GiB  Total: 915.50 GiB").arg(i % 90 + 10)};
}

// range(0): the room, in pixels: 332 (the summary boxes') fits at the largest
// size; 200 makes the search go down to the smallest.
void FittingPixelSize(benchmark::State& state)
{
    const FixedFont fixed;
    const qreal room = static_cast<qreal>(state.range(0));
    QList<QStringList> passes;
    for (int i = 0; i < 1000; ++i)
        passes.append(linesOf(i));
    qsizetype pass = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixed.fittingPixelSize(passes[pass], room, 11, 7));
        pass = (pass + 1) % passes.size();
    }
}

} // namespace

BENCHMARK(FittingPixelSize)->Arg(332)->Arg(200);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<QGuiApplication>(argc, argv);
}
