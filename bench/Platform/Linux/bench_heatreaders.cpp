// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A pass of the heat, clock, power and GPU readers: on the hand-written
// tree (six hwmon chips and a zone, 20 sensors and 5 fans, 8 cpufreq
// policies, two batteries and mains, two DRM cards, four processes), on an
// empty tree (a machine without any of it, as this VM), and the DRM clients'
// fdinfo path with 300 processes: a pass between looks, a look at every
// process, and a look at this machine's own /proc.

#include "CpuFrequencyReader.h"
#include "GpuReader.h"
#include "HeatTree.h"
#include "HwmonReader.h"
#include "PowerSupplyReader.h"

#include "BenchmarkMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

struct Readers
{
    explicit Readers(const QString& root, int passesBetweenScans = 60,
                     std::chrono::nanoseconds clientScanInterval = 10s)
        : hwmon(root + "/sys", passesBetweenScans), cpufreq(root + "/sys", passesBetweenScans),
          power(root + "/sys", passesBetweenScans),
          gpu(root + "/sys", root + "/proc", clientScanInterval)
    {}
    void pass(std::chrono::nanoseconds now)
    {
        auto a = hwmon.read();
        auto b = cpufreq.read();
        auto c = power.read();
        auto d = gpu.read(now);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(d);
    }
    HwmonReader hwmon;
    CpuFrequencyReader cpufreq;
    PowerSupplyReader power;
    GpuReader gpu;
};

// A pass a second, as the monitor makes them: the files are looked for
// again every 60 passes, the processes every 10 (looks: 1), or never
// (looks: 0, the reading of the known files alone).
void PassOnTheFixtureTree(benchmark::State& state)
{
    const bool looks = state.range(0) != 0;
    Readers readers(HeatTree::source(), looks ? 60 : 1 << 30, looks ? 10s : 1000000h);
    std::chrono::nanoseconds now = 0s;
    readers.pass(now);
    for (auto _ : state)
        readers.pass(now += 1s);
}

// The same as the monitor reads it: the shown sensor every pass, the other
// sensors and fans once in 5; each reader alone beside it.
void PassFollowingOneSensor(benchmark::State& state)
{
    Readers readers(HeatTree::source());
    readers.hwmon.followOnly({QStringLiteral("k10temp|/devices/pci0000:00/0000:00:18.3|Tccd1")}, 5);
    std::chrono::nanoseconds now = 0s;
    readers.pass(now);
    for (auto _ : state)
        readers.pass(now += 1s);
}

template <typename Read> void OneReader(benchmark::State& state, Read read)
{
    Readers readers(HeatTree::source());
    readers.hwmon.followOnly({QStringLiteral("k10temp|/devices/pci0000:00/0000:00:18.3|Tccd1")}, 5);
    std::chrono::nanoseconds now = 0s;
    readers.pass(now);
    for (auto _ : state) {
        auto r = read(readers, now += 1s);
        benchmark::DoNotOptimize(r);
    }
}

void PassOnAnEmptyTree(benchmark::State& state)
{
    QTemporaryDir empty;
    QDir().mkpath(empty.path() + "/sys/class/thermal");
    QDir().mkpath(empty.path() + "/sys/class/power_supply");
    QDir().mkpath(empty.path() + "/sys/devices/system/cpu/cpufreq");
    Readers readers(empty.path());
    std::chrono::nanoseconds now = 0s;
    readers.pass(now);
    for (auto _ : state)
        readers.pass(now += 1s);
}

// 300 processes of 12 descriptors each (files, sockets, a terminal); one in
// five holds a DRM render node, and the first two of those also hold a
// duplicate of it.
QString processTree(const QString& root)
{
    QDir().mkpath(root + "/sys");
    HeatTree::copyInto(root + "/fixture");
    QFile::rename(root + "/fixture/sys", root + "/sys/tree");
    const QString sys = root + "/sys/tree";
    const QString proc = root + "/proc";
    for (int p = 0; p < 300; ++p) {
        const QString pid = proc + '/' + QString::number(10000 + p);
        QDir().mkpath(pid + "/fd");
        QDir().mkpath(pid + "/fdinfo");
        for (int fd = 0; fd < 12; ++fd) {
            const bool drm = fd == 5 && p % 5 == 0;
            const bool dup = fd == 6 && p < 10 && p % 5 == 0;
            const QString n = QString::number(fd);
            QFile::link(drm || dup ? "/dev/dri/renderD128"
                        : fd < 3   ? "/dev/pts/0"
                                   : "socket:[" + QString::number(p * 100 + fd) + "]",
                        pid + "/fd/" + n);
            QByteArray info =
                "pos:\t0\nflags:\t02\nmnt_id:\t24\nino:\t" + QByteArray::number(fd) + '\n';
            if (drm || dup)
                info += "drm-driver:\tamdgpu\ndrm-client-id:\t" + QByteArray::number(p) +
                        "\ndrm-pdev:\t0000:0a:00.0\ndrm-engine-gfx:\t" +
                        QByteArray::number(p * 1000) +
                        " ns\ndrm-engine-compute:\t0 ns\ndrm-engine-dma:\t12 ns\n"
                        "drm-engine-dec:\t0 ns\ndrm-engine-enc:\t0 ns\n";
            HeatTree::write(pid + "/fdinfo/" + n, info);
        }
    }
    return sys;
}

void FdinfoPassWith300Processes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString sys = processTree(dir.path());
    GpuReader gpu(sys, dir.path() + "/proc", 1000h);
    std::chrono::nanoseconds now = 0s;
    if (gpu.read(now)->clients.size() != 60)
        state.SkipWithError("the tree's clients were not found");
    for (auto _ : state) {
        auto reading = gpu.read(now += 1s);
        benchmark::DoNotOptimize(reading);
    }
}

void FdinfoLookAt300Processes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString sys = processTree(dir.path());
    GpuReader gpu(sys, dir.path() + "/proc", 1000h);
    std::chrono::nanoseconds now = 0s;
    for (auto _ : state) {
        gpu.findClients();
        auto reading = gpu.read(now += 1s);
        benchmark::DoNotOptimize(reading);
    }
}

// Every process of this machine, none of them a DRM client.
void FdinfoLookAtThisMachine(benchmark::State& state)
{
    GpuReader gpu(HeatTree::source() + "/sys", "/proc", 1000h);
    std::chrono::nanoseconds now = 0s;
    for (auto _ : state) {
        gpu.findClients();
        auto reading = gpu.read(now += 1s);
        benchmark::DoNotOptimize(reading);
    }
}

} // namespace

BENCHMARK(PassOnTheFixtureTree)->Arg(0)->Arg(1)->ArgName("looks")->Unit(benchmark::kMicrosecond);
BENCHMARK(PassFollowingOneSensor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneReader, hwmon, [](Readers& r, auto) { return r.hwmon.read(); })
    -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneReader, cpufreq, [](Readers& r, auto) { return r.cpufreq.read(); })
    -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneReader, power, [](Readers& r, auto) { return r.power.read(); })
    -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneReader, gpu, [](Readers& r, auto now) { return r.gpu.read(now); })
    -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneReader, gpuUnwatched, [](Readers& r, auto now) {
    r.gpu.watchClients(false);
    return r.gpu.read(now);
}) -> Unit(benchmark::kMicrosecond);
BENCHMARK(PassOnAnEmptyTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(FdinfoPassWith300Processes)->Unit(benchmark::kMicrosecond);
BENCHMARK(FdinfoLookAt300Processes)->Unit(benchmark::kMicrosecond);
BENCHMARK(FdinfoLookAtThisMachine)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
