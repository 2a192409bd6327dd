// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the monitor for many passes on fake readings that change every pass
// (loads, memory, disk, traffic, and a short-lived interface under a new
// name each pass, as containers make them) and reports the heap in use as
// it goes. After the warm-up, when every history is full, the heap must
// stay where it is: nothing may grow with the number of passes.
//
//   passes_heap [passes]      default 1,000,000
//
// Exits 1 if a history outgrows its bound or the heap grows by more than
// 64 KiB between the warm-up and the end.

#include "FakeSystemReader.h"
#include "PassRunner.h"

#include <QCoreApplication>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int processors = 8;
constexpr long warmUp = 1000;
constexpr std::size_t allowedGrowth = 64 * 1024;

// The fake readings, less the list of every file system asked for, which
// would grow with the passes here.
class Reader : public FakeSystemReader
{
public:
    void setRootDisk(DiskReading disk) { m_root = std::move(disk); }
    Reading<DiskReading> fileSystem(const QString& mountPoint) override
    {
        return mountPoint == QLatin1String("/") ? m_root : DiskReading{};
    }

private:
    DiskReading m_root;
};

// Bytes handed out by malloc and not yet freed, small and mapped blocks.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The readings of pass p.
void setReadings(Reader& reader, long p)
{
    std::vector<ProcessorTicks> ticks;
    for (int i = 0; i < processors; ++i) {
        const auto t = static_cast<qint32>(p * (i + 1));
        ticks.push_back(ProcessorTicks{t, t / 2, static_cast<qint32>(p * 10), t / 4});
    }
    reader.setProcessorTicks(std::move(ticks));
    reader.setMemory(MemoryReading{quint64(16) << 30, quint64(p % 1000) * 100, 4096, 4096});
    // A disk with a reserve for root, as most have: free and available differ.
    const quint64 available = quint64(p % 977) << 20;
    reader.setRootDisk(
        DiskReading::sizes(quint64(1) << 40, available + (quint64(1) << 35), available));

    InterfaceCounters counters;
    counters.insert(QStringLiteral("eth0"), {quint64(p) * 1500, quint64(p) * 300, true});
    counters.insert(QStringLiteral("wlan0"), {quint64(p) * 7, 0});
    counters.insert(QStringLiteral("veth%1").arg(p), {0, 0});
    counters.insert(QStringLiteral("veth%1").arg(p - 1), {4096, 512});
    reader.setNetwork(std::move(counters));
}

bool historiesBounded(const Vantora& m)
{
    bool ok = m.cpuHistory().size() <= Vantora::maxHistory &&
              m.memoryHistory().size() <= Vantora::maxHistory &&
              m.diskHistory().size() <= Vantora::maxHistory;
    for (const auto& series : m.cpuCoreHistory())
        ok = ok && series.size() <= Vantora::maxHistory;
    for (const auto& series : m.networkHistory())
        ok = ok && series.size() <= Vantora::maxHistory;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long passes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;

    auto reader = std::make_shared<Reader>();
    setReadings(*reader, 0);
    PassRunner runner(reader);
    const Vantora& m = runner.monitor();

    std::printf("%10s  %14s  %12s  %14s  %s\n", "passes", "heap in use", "since warm-up",
                "network series", "longer spans' series");
    std::size_t atWarmUp = 0;
    std::size_t last = 0;
    bool bounded = true;
    for (long p = 1; p <= passes; ++p) {
        setReadings(*reader, p);
        runner.pass();
        bounded = bounded && historiesBounded(m);
        const bool report =
            p == warmUp || p == passes || (p > warmUp && p % 100000 == 0) || p == 10 * warmUp;
        if (!report)
            continue;
        last = heapInUse();
        if (p == warmUp)
            atWarmUp = last;
        const long long growth = static_cast<long long>(last) - static_cast<long long>(atWarmUp);
        std::printf("%10ld  %14zu  %+12lld  %14lld  %lld\n", p, last, p >= warmUp ? growth : 0,
                    static_cast<long long>(m.networkHistory().size()),
                    static_cast<long long>(m.spans().series().size()));
        std::fflush(stdout);
    }

    const bool flat = passes < warmUp || last <= atWarmUp + allowedGrowth;
    std::printf("histories %s; heap %s (allowed growth %zu bytes)\n",
                bounded ? "within 30 records" : "OUTGREW THEIR BOUND", flat ? "flat" : "GREW",
                allowedGrowth);
    return bounded && flat ? 0 : 1;
}
