// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading /proc/stat's processor lines, as a pass does, for machines of 16
// to 1,024 processors: as the kernel writes them (a machine up for a few
// days: counters of up to eight digits) and as the processor benchmark's
// stand-in writes them (twelve digits, zero-padded, so that the file keeps
// its length).

#include "ProcStatParser.h"

#include "BenchmarkMain.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

QByteArray statText(int processors, bool padded)
{
    QByteArray text = "cpu  1 2 3 4 5 6 7 8 0 0\n";
    for (int i = 0; i < processors; ++i) {
        const quint64 fields[] = {
            4'123'456u + 17u * quint64(i), 1'234, 987'654, 41'234'567, 12'345, 0, 23'456, 0, 0, 0};
        text += "cpu" + QByteArray::number(i);
        for (quint64 f : fields)
            text += ' ' + (padded ? QByteArray::number(f).rightJustified(12, '0')
                                  : QByteArray::number(f));
        text += '\n';
    }
    text += "intr 0\nctxt 123456\nbtime 1700000000\nprocesses 4242\nprocs_running 1\n"
            "procs_blocked 0\nsoftirq 0 0 0 0 0 0 0 0 0 0 0\n";
    return text;
}

void Parse(benchmark::State& state)
{
    const QByteArray text = statText(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto ticks = ProcStatParser::parse(text);
        benchmark::DoNotOptimize(ticks);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(Parse)->ArgsProduct({{16, 128, 1024}, {0, 1}})->ArgNames({"processors", "padded"});

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
