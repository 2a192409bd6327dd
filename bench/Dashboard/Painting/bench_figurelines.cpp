// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a summary line costs each pass as its figures change: a FigureLabel
// as wide as the summary boxes, in the fixed font, at the default size (one
// line) and at the sizes a larger desktop font gives it, where the line
// wraps between its fields. Runs offscreen, without a window: the line's
// layout, not its drawing.

#include "BenchmarkMain.h"
#include "FigureLabel.h"
#include "FixedFont.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The memory line of pass i: every figure moves, the line keeps its shape.
QString lineOf(int i)
{
    const double used = 1 + (i * 13 % 1500) / 100.0;
    return QStringLiteral("Used: %1 GiB  Free: %2 GiB  Total: 16.00 GiB")
        .arg(used, 0, 'f', 2)
        .arg(16 - used, 0, 'f', 2);
}

// range(0): the pixel size: 11 at the default font (one line), 17 at 1.5
// times it (two lines), 22 at twice it (three lines).
void SetText(benchmark::State& state)
{
    const FixedFont fixed;
    FigureLabel label;
    label.setFont(fixed.sized(static_cast<int>(state.range(0))));
    label.setLeftPadding(8);
    label.setWidth(340);
    label.setWrapAt(QStringLiteral("  "));
    label.setShrinkToFit(true);
    label.setMinimumPixelSize(7);
    QStringList passes;
    for (int i = 0; i < 1000; ++i)
        passes.append(lineOf(i));
    qsizetype pass = 0;
    for (auto _ : state) {
        label.setText(passes[pass]);
        pass = (pass + 1) % passes.size();
    }
    state.counters["lines"] = label.lineCount();
}

} // namespace

BENCHMARK(SetText)->Arg(11)->Arg(17)->Arg(22);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<QGuiApplication>(argc, argv);
}
