// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a pass costs with the alerts following the monitor: a pass on fake
// readings that move every figure, without alerts, with every condition
// off, and with CPU, memory, swap, the file system and the three
// pressures on (the pressures on the fake reader's watches, which never
// stall), so the difference is the alerts' feed.

#include "AlertWatch.h"
#include "BenchmarkMain.h"
#include "FakeSystemReader.h"
#include "PassRunner.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

void setReadings(FakeSystemReader& reader, int n)
{
    std::vector<ProcessorTicks> ticks(8);
    for (int i = 0; i < 8; ++i)
        ticks[static_cast<std::size_t>(i)] = {n * 3 + i, n, n * 5, i % 2 ? n : 0};
    reader.setProcessorTicks(ticks);
    MemoryReading memory{1ull << 34, quint64(100000 + n % 4 * 1000), 5000, 4096};
    memory.swapTotalBytes = 1ull << 33;
    memory.swapFreeBytes = (1ull << 32) + quint64(n % 4) * 4096;
    reader.setMemory(memory);
    reader.setDisk(DiskReading::sizes(1ull << 40, (1ull << 39) + quint64(n % 4) * 4096));
    reader.setPressure(PressureReading{quint64(n) * 10000, quint64(n) * 100, quint64(n) * 5000});
    reader.setNetwork({{QStringLiteral("eth0"), ByteCounters{quint64(n) * 100000, 2000, true}}});
}

// 0: no alerts; 1: every condition off; 2: seven on.
void Pass(benchmark::State& state)
{
    const int alerts = static_cast<int>(state.range(0));
    auto reader = std::make_shared<FakeSystemReader>();
    setReadings(*reader, 0);
    PassRunner runner(reader);
    runner.clock().setStep(std::chrono::seconds(1));
    std::optional<AlertWatch> watch;
    if (alerts > 0) {
        watch.emplace();
        watch->setWindowFocused(true);
        watch->setMonitor(&runner.monitor());
        if (alerts > 1) {
            const QString fs = watch->addFileSystem(QStringLiteral("/"));
            for (const QString& id :
                 {QStringLiteral("cpu"), QStringLiteral("memory"), QStringLiteral("swap"), fs})
                watch->change(id, 50, 5, 5, true);
            for (const char* id : {"cpu-pressure", "memory-pressure", "io-pressure"})
                watch->change(QLatin1String(id), 20, 4, 5, true);
        }
    }
    int pass = 0;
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

BENCHMARK(Pass)->MeasureProcessCPUTime()->Arg(0)->Arg(1)->Arg(2);

int main(int argc, char** argv)
{
    // The settings the conditions are written to are the test folder's,
    // and no notification leaves the process.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantora"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return runBenchmarks<QCoreApplication>(argc, argv);
}
