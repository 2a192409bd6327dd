// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How many heap blocks one steady sampling pass asks for, once every
// history is full: on fake readings that change every pass and on this
// machine. This program's own malloc(), calloc() and realloc() count each
// call and hand it on to the C library's, so operator new and Qt's
// containers are counted alike, on every thread.
//
// The readers' own blocks are counted apart: the readings they hand over
// by value (a list of processors, a table of interfaces) are theirs, and
// each call of the reader is wrapped so that what it asks for while inside
// goes to "reader allocs/pass", the rest (samplers, histories, the hand-over
// to the main thread) to "allocs/pass".

#include "BenchmarkMain.h"
#include "DiskActivitySource.h"
#include "FakeSystemReader.h"
#include "LinuxSystemReader.h"
#include "PassRunner.h"
#include "PressureSource.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

std::atomic<long> passAllocations{0};
std::atomic<long> readerAllocations{0};
// How deep this thread is in calls of the reader.
thread_local int insideReader = 0;

void countOne()
{
    (insideReader > 0 ? readerAllocations : passAllocations)
        .fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void* malloc(std::size_t size)
{
    countOne();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    countOne();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    countOne();
    return __libc_realloc(block, size);
}

namespace {

// Marks this thread as inside the reader while it lives.
class InReader
{
public:
    InReader() { ++insideReader; }
    ~InReader() { --insideReader; }
    InReader(const InReader&) = delete;
    InReader& operator=(const InReader&) = delete;
};

// The sources of another reader, their calls inside InReader.
class CountedDiskActivity : public DiskActivitySource
{
public:
    explicit CountedDiskActivity(DiskActivitySource& source) : m_source(source) {}
    Reading<DiskCounters> diskCounters() override
    {
        InReader in;
        return m_source.diskCounters();
    }

private:
    DiskActivitySource& m_source;
};

class CountedPressure : public PressureSource
{
public:
    explicit CountedPressure(PressureSource& source) : m_source(source) {}
    Reading<PressureReading> pressure() override
    {
        InReader in;
        return m_source.pressure();
    }

private:
    PressureSource& m_source;
};

// Hands every call on to another reader, inside InReader.
class CountedReader : public SystemReader
{
public:
    explicit CountedReader(std::shared_ptr<SystemReader> reader) : m_reader(std::move(reader))
    {
        if (auto* disks = m_reader->source<DiskActivitySource>())
            addSource(std::make_shared<CountedDiskActivity>(*disks));
        if (auto* pressure = m_reader->source<PressureSource>())
            addSource(std::make_shared<CountedPressure>(*pressure));
    }

    PassReadings beginPass() override
    {
        InReader in;
        return m_reader->beginPass();
    }
    Reading<std::vector<ProcessorTicks>> processorTicks() override
    {
        InReader in;
        return m_reader->processorTicks();
    }
    Reading<MemoryReading> memory() override
    {
        InReader in;
        return m_reader->memory();
    }
    Reading<DiskReading> rootFileSystem() override
    {
        InReader in;
        return m_reader->rootFileSystem();
    }
    Reading<InterfaceCounters> networkCounters() override
    {
        InReader in;
        return m_reader->networkCounters();
    }
    TimedInterfaceCounters timedNetworkCounters() override
    {
        InReader in;
        return m_reader->timedNetworkCounters();
    }
    std::optional<InterfaceCounters> networkCountersOf(const QSet<QString>& names) override
    {
        InReader in;
        return m_reader->networkCountersOf(names);
    }
    Reading<QStringList> dataFileSystems() override
    {
        InReader in;
        return m_reader->dataFileSystems();
    }
    std::optional<bool> isMountPoint(const QString& path) override
    {
        InReader in;
        return m_reader->isMountPoint(path);
    }
    Reading<DiskReading> fileSystem(const QString& mountPoint) override
    {
        InReader in;
        return m_reader->fileSystem(mountPoint);
    }

private:
    std::shared_ptr<SystemReader> m_reader;
};

// The fake readings, less the list of every file system asked for, which
// grows with the passes.
class Reader : public FakeSystemReader
{
public:
    Reading<DiskReading> fileSystem(const QString& mountPoint) override
    {
        return mountPoint == QLatin1String("/") ? rootFileSystem() : DiskReading{};
    }
};

constexpr int processors = 8;
// Readings for the passes, made before the count starts; they repeat after
// this many passes, when the counters step back once.
constexpr int kinds = 64;
// Passes before the count: past the coarse history's first intervals of
// every ring at a pass a second, and every 30-reading history full.
constexpr int warmUp = 400;

struct PassReadings
{
    std::vector<ProcessorTicks> ticks;
    MemoryReading memory;
    DiskReading disk;
    InterfaceCounters network;
    DiskCounters disks;
    PressureReading pressure;
};

PassReadings readingsOf(int p)
{
    PassReadings r;
    for (int i = 0; i < processors; ++i) {
        const auto t = static_cast<qint32>(p * (i + 1));
        r.ticks.push_back(ProcessorTicks{t, t / 2, static_cast<qint32>(p * 10), t / 4});
    }
    r.memory = MemoryReading{quint64(16) << 30, quint64(p % 100) * 100 + 5000, 4096, 4096};
    const quint64 available = quint64(p % 31) << 20;
    r.disk = DiskReading::sizes(quint64(1) << 40, available + (quint64(1) << 35), available);
    r.network.insert(QStringLiteral("eth0"), {quint64(p) * 1500, quint64(p) * 300, true});
    r.network.insert(QStringLiteral("wlan0"), {quint64(p) * 7, 0});
    r.network.insert(QStringLiteral("lo"), {quint64(p) * 100, quint64(p) * 100});
    r.disks.insert(QStringLiteral("sda"), {quint64(p) * 4096, quint64(p) * 512});
    r.pressure = PressureReading{quint64(p) * 1000, quint64(p) * 10, quint64(p) * 500};
    return r;
}

// Runs `passes` passes, each after `next` has readied its readings, and
// returns nothing: the counters hold what they asked for.
template <typename Next> void run(PassRunner& runner, int& pass, int passes, Next next)
{
    for (int i = 0; i < passes; ++i) {
        next(++pass % kinds);
        runner.pass();
    }
}

template <typename Next> void countPasses(benchmark::State& state, PassRunner& runner, Next next)
{
    runner.clock().setStep(std::chrono::seconds(1));
    int pass = 0;
    run(runner, pass, warmUp, next);
    passAllocations = 0;
    readerAllocations = 0;
    long passes = 0;
    for (auto _ : state) {
        run(runner, pass, 1, next);
        ++passes;
    }
    state.counters["allocs/pass"] = static_cast<double>(passAllocations) / double(passes);
    state.counters["reader allocs/pass"] = static_cast<double>(readerAllocations) / double(passes);
}

// A pass on fake readings: eight processors, memory, the root disk, three
// interfaces, one disk's counters, all changing every pass.
void FakePass(benchmark::State& state)
{
    std::vector<PassReadings> readings;
    for (int i = 0; i < kinds; ++i)
        readings.push_back(readingsOf(i));
    auto fake = std::make_shared<Reader>();
    auto ready = [&](int kind) {
        InReader in;
        const PassReadings& r = readings[static_cast<std::size_t>(kind)];
        fake->setProcessorTicks(r.ticks);
        fake->setMemory(r.memory);
        fake->setDisk(r.disk);
        fake->setNetwork(r.network);
        fake->setDiskCounters(r.disks);
        fake->setPressure(r.pressure);
    };
    ready(0);
    PassRunner runner(std::make_shared<CountedReader>(fake));
    countPasses(state, runner, ready);
}

// A pass on this machine, through the Linux reader.
void RealPass(benchmark::State& state)
{
    PassRunner runner(std::make_shared<CountedReader>(std::make_shared<LinuxSystemReader>()));
    countPasses(state, runner, [](int) {});
}

} // namespace

BENCHMARK(FakePass)->MeasureProcessCPUTime();
BENCHMARK(RealPass)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
