// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What one sampling pass costs: on the real machine next to the bare reads
// it cannot avoid, and on fake readings as processors and interfaces grow.

#include "BackgroundQueue.h"
#include "BenchmarkMain.h"
#include "DiskActivitySource.h"
#include "FakeSystemReader.h"
#include "GpuSampler.h"
#include "HistoryFile.h"
#include "LinuxSystemReader.h"
#include "MainQueue.h"
#include "PassRunner.h"
#include "PressureSource.h"
#include "RtnlLinkSocket.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A /proc file kept open, as the reader keeps /proc/stat and /proc/meminfo:
// each read takes it from offset 0 to its end with pread() and throws the
// text away.
class KeptOpen
{
public:
    explicit KeptOpen(const char* path) : m_fd(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~KeptOpen() { ::close(m_fd); }
    KeptOpen(const KeptOpen&) = delete;
    KeptOpen& operator=(const KeptOpen&) = delete;

    void read(char* buf, std::size_t size) const
    {
        off_t at = 0;
        for (ssize_t n; (n = ::pread(m_fd, buf, size, at)) > 0;)
            at += n;
    }

    // Whether the mounts changed since the last call, as the mount reading
    // asks it of /proc/self/mountinfo.
    bool changed() const
    {
        pollfd watch{m_fd, POLLPRI, 0};
        return ::poll(&watch, 1, 0) > 0;
    }

private:
    int m_fd;
};

// The routing socket's dump as a pass makes it, on a socket kept open: the
// request, and the reply read to its NLMSG_DONE and thrown away. A pass
// asks for the links' statistics (RTM_GETSTATS) between link dumps
// (RTM_GETLINK), which it makes only when the links changed.
class LinkDump
{
public:
    enum Kind
    {
        Links,
        Statistics
    };
    explicit LinkDump(Kind kind = Statistics)
        : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)), m_kind(kind)
    {}
    ~LinkDump() { ::close(m_fd); }
    LinkDump(const LinkDump&) = delete;
    LinkDump& operator=(const LinkDump&) = delete;

    void run()
    {
        struct
        {
            nlmsghdr header;
            union {
                ifinfomsg link;
                if_stats_msg stats;
            } body;
        } request = {};
        const bool links = m_kind == Links;
        request.header.nlmsg_len =
            NLMSG_LENGTH(links ? sizeof request.body.link : sizeof request.body.stats);
        request.header.nlmsg_type = links ? RTM_GETLINK : RTM_GETSTATS;
        request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        request.header.nlmsg_seq = ++m_sequence;
        if (!links)
            request.body.stats.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
        sockaddr_nl kernel = {};
        kernel.nl_family = AF_NETLINK;
        if (::sendto(m_fd, &request, request.header.nlmsg_len, 0,
                     reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
            return;
        for (;;) {
            const ssize_t n = ::recv(m_fd, m_buffer, sizeof m_buffer, 0);
            if (n <= 0 || endsReply(n))
                return;
        }
    }

private:
    bool endsReply(ssize_t size) const
    {
        int left = static_cast<int>(size);
        for (auto* h = reinterpret_cast<const nlmsghdr*>(m_buffer); NLMSG_OK(h, left);
             h = NLMSG_NEXT(h, left))
            if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR)
                return true;
        return false;
    }

    int m_fd;
    Kind m_kind;
    quint32 m_sequence = 0;
    alignas(nlmsghdr) char m_buffer[32 * 1024];
};

// The /sys/class/net links that a pass reads: those of the links that name
// no kind, which it checks against sysfs.
QList<QByteArray> linksChecked()
{
    QList<QByteArray> paths;
    RtnlLinkSocket socket;
    const auto counters = socket.dump();
    if (!counters)
        return paths;
    for (auto it = counters->cbegin(); it != counters->cend(); ++it)
        if (it->physical)
            paths << "/sys/class/net/" + it.key().toUtf8();
    return paths;
}

// The floor: the operating-system reads of one pass, with no parsing and
// nothing published. The mount listing is read once and then only asked
// whether it changed; which block devices are whole disks is asked of sysfs
// once per device, so neither is in the floor.
void RawReads(benchmark::State& state)
{
    static char buf[64 * 1024];
    const KeptOpen stat("/proc/stat");
    const KeptOpen meminfo("/proc/meminfo");
    const KeptOpen diskstats("/proc/diskstats");
    const KeptOpen cpuPressure("/proc/pressure/cpu");
    const KeptOpen memoryPressure("/proc/pressure/memory");
    const KeptOpen ioPressure("/proc/pressure/io");
    const KeptOpen mountinfo("/proc/self/mountinfo");
    mountinfo.read(buf, sizeof buf);
    LinkDump links;
    const QList<QByteArray> checked = linksChecked();
    for (auto _ : state) {
        stat.read(buf, sizeof buf);
        meminfo.read(buf, sizeof buf);
        diskstats.read(buf, sizeof buf);
        cpuPressure.read(buf, sizeof buf);
        memoryPressure.read(buf, sizeof buf);
        ioPressure.read(buf, sizeof buf);
        benchmark::DoNotOptimize(mountinfo.changed());
        struct statvfs fs;
        benchmark::DoNotOptimize(::statvfs("/", &fs));
        links.run();
        for (const QByteArray& path : checked) {
            char target[PATH_MAX];
            benchmark::DoNotOptimize(::readlink(path.constData(), target, sizeof target));
        }
        benchmark::ClobberMemory();
    }
}

// The routing-socket dump alone, bare and through the reader (parsed, the
// links named): with many links, most of what the network reading costs
// is the kernel's, which sums each link's per-processor counters for
// either dump. Run it where the links are (ip netns exec).
void Dump(benchmark::State& state, LinkDump::Kind kind)
{
    LinkDump dump(kind);
    for (auto _ : state)
        dump.run();
}

void NetworkReading(benchmark::State& state)
{
    LinuxSystemReader reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.networkCounters());
}

// The readings of a pass on the real machine, parsed, on one thread and
// with nothing published.
void ReaderCalls(benchmark::State& state)
{
    LinuxSystemReader reader;
    const QString root = QStringLiteral("/");
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.processorTicks());
        benchmark::DoNotOptimize(reader.memory());
        benchmark::DoNotOptimize(reader.dataFileSystems());
        benchmark::DoNotOptimize(reader.fileSystem(root));
        benchmark::DoNotOptimize(reader.source<DiskActivitySource>()->diskCounters());
        benchmark::DoNotOptimize(reader.source<PressureSource>()->pressure());
        benchmark::DoNotOptimize(reader.networkCounters());
    }
}

// The floor of the swap, disk, pressure and mount readings alone: swap
// comes with the memory reading, so its floor is nothing more.
void AddedRawReads(benchmark::State& state)
{
    static char buf[64 * 1024];
    const KeptOpen diskstats("/proc/diskstats");
    const KeptOpen cpuPressure("/proc/pressure/cpu");
    const KeptOpen memoryPressure("/proc/pressure/memory");
    const KeptOpen ioPressure("/proc/pressure/io");
    const KeptOpen mountinfo("/proc/self/mountinfo");
    mountinfo.read(buf, sizeof buf);
    for (auto _ : state) {
        diskstats.read(buf, sizeof buf);
        cpuPressure.read(buf, sizeof buf);
        memoryPressure.read(buf, sizeof buf);
        ioPressure.read(buf, sizeof buf);
        benchmark::DoNotOptimize(mountinfo.changed());
        benchmark::ClobberMemory();
    }
}

// Those readings through the reader, parsed.
void AddedReaderCalls(benchmark::State& state)
{
    LinuxSystemReader reader;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.source<DiskActivitySource>()->diskCounters());
        benchmark::DoNotOptimize(reader.source<PressureSource>()->pressure());
        benchmark::DoNotOptimize(reader.dataFileSystems());
    }
}

// Finding a reader's sources, as each pass does for its sections beyond the
// core readings.
void SourceLookup(benchmark::State& state)
{
    FakeSystemReader reader;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.source<DiskActivitySource>());
        benchmark::DoNotOptimize(reader.source<PressureSource>());
    }
}

// The hand-off alone: an empty item to the background queue that posts an
// empty update back, with the main thread waiting in its event loop. Every
// pass pays this once for its network part.
void ThreadHop(benchmark::State& state)
{
    QObject owner;
    QEventLoop loop;
    MainQueue mainQueue(&owner);
    BackgroundQueue background;
    for (auto _ : state) {
        background.post([&] { mainQueue.post([&] { loop.quit(); }); });
        loop.exec();
    }
}

// One whole pass on the real machine: the main-thread readings and updates
// and the background network reading with its update.
void RealPass(benchmark::State& state)
{
    PassRunner runner(std::make_shared<LinuxSystemReader>());
    for (auto _ : state)
        runner.pass();
}

// The same on this machine with the fixture tree's sensors, clock, power
// supplies and cards in place of /sys's (6 chips, 20 sensors, 16 processors
// in 8 policies, two batteries, an amdgpu card): the cost of the heat,
// power, GPU and clock sections with hardware. With the GPU shown, the
// clients are looked for among this machine's processes every 10 s.
void HeatTreePass(benchmark::State& state)
{
    PassRunner runner(
        std::make_shared<LinuxSystemReader>("/proc", QStringLiteral(VANTORA_HEAT_TREE "/sys")));
    if (state.range(0))
        runner.monitor().section<GpuSampler>()->setShown(true);
    for (auto _ : state)
        runner.pass();
}

std::vector<ProcessorTicks> processors(int count, int pass)
{
    std::vector<ProcessorTicks> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = {pass * 3 + i, pass, pass * 5, i % 2 ? pass : 0};
    return out;
}

// The names of the interfaces, made once: the reader names the links the
// same way pass after pass, from its last link dump.
const QString& interfaceName(int i)
{
    static QStringList names;
    while (names.size() <= i)
        names << QStringLiteral("veth%1").arg(names.size());
    return names[i];
}

InterfaceCounters interfaces(int count, int pass)
{
    InterfaceCounters out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.insert(interfaceName(i), {quint64(pass) * 1000 + quint64(i), quint64(pass) * 10});
    return out;
}

// Readings for the passes of a run, made before the timing starts. They
// repeat after `kinds` passes, when the counters step back once.
constexpr int kinds = 64;

// Fills every history to its bound first, then times passes, each after
// `next` has handed the reader the next of the prepared readings.
template <typename Next> void timePasses(benchmark::State& state, PassRunner& runner, Next next)
{
    int pass = 0;
    for (int i = 0; i < 40; ++i) {
        next(++pass % kinds);
        runner.pass();
    }
    for (auto _ : state) {
        next(++pass % kinds);
        runner.pass();
    }
    state.SetComplexityN(state.range(0));
}

// A pass on fake readings with many processors.
void ManyProcessors(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::optional<std::vector<ProcessorTicks>>> readings;
    for (int i = 0; i < kinds; ++i)
        readings.push_back(processors(count, i));
    auto reader = std::make_shared<FakeSystemReader>();
    reader->setMemory(MemoryReading{1 << 30, 1000, 1000, 4096});
    reader->setDisk(DiskReading::sizes(1ull << 40, 1ull << 39));
    reader->setProcessorTicks(readings[0]);
    PassRunner runner(reader);
    timePasses(state, runner, [&](int kind) { reader->setProcessorTicks(readings[kind]); });
}

// A pass on fake readings with `count` groups of processes, every one read
// at each pass with CPU, I/O and stall times that move: each group's shares
// and rates, the five on top of each figure into the coarse history, the
// three into the pass's tops, and its CPU history. 0: a reader without
// groups, as the passes were before them.
void ManyGroups(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto reader = std::make_shared<FakeSystemReader>();
    reader->setProcessorTicks(processors(4, 0));
    reader->setMemory(MemoryReading{1 << 30, 1000, 1000, 4096});
    std::vector<GroupsReading> readings;
    for (int kind = 0; kind < kinds; ++kind) {
        GroupsReading r{{}, true};
        for (int i = 0; i < count; ++i) {
            GroupReading g;
            g.key = "/system.slice/bench-" + QByteArray::number(i) + ".service";
            g.kind = GroupKind::Service;
            g.name = QStringLiteral("bench-%1").arg(i);
            const auto moved = quint64(kind) * quint64(i + 1);
            g.cpuMicroseconds = moved * 1000;
            g.memoryBytes = quint64(i) << 20;
            g.readBytes = moved * 4096;
            g.writtenBytes = moved * 512;
            g.cpuStallMicroseconds = moved * 10;
            g.memoryStallMicroseconds = quint64(0);
            g.ioStallMicroseconds = moved;
            r.groups.append(std::move(g));
        }
        readings.push_back(std::move(r));
    }
    if (count > 0)
        reader->setGroups(readings[0], 4);
    PassRunner runner(reader);
    runner.clock().setStep(std::chrono::seconds(1));
    timePasses(state, runner, [&](int kind) {
        if (count > 0)
            reader->setGroups(readings[kind], 4);
    });
}

// A pass on fake readings with many interfaces, all of them moving data.
void ManyInterfaces(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<InterfaceCounters> readings;
    for (int i = 0; i < kinds; ++i)
        readings.push_back(interfaces(count, i));
    auto reader = std::make_shared<FakeSystemReader>();
    reader->setProcessorTicks(processors(4, 0));
    reader->setNetwork(readings[0]);
    PassRunner runner(reader);
    timePasses(state, runner, [&](int kind) { reader->setNetwork(readings[kind]); });
}

// The readings of `count` interfaces of which the first three move data,
// one reading for each kind of pass.
std::vector<InterfaceCounters> threeMoving(int count)
{
    std::vector<InterfaceCounters> readings;
    for (int p = 0; p < kinds; ++p) {
        InterfaceCounters out = interfaces(count, 0);
        for (int i = 0; i < 3; ++i)
            out[interfaceName(i)] = {quint64(p) * 1000, quint64(p) * 10};
        readings.push_back(std::move(out));
    }
    return readings;
}

// A pass over many interfaces of which three move data, as on a machine
// with many containers' links: the others are listed, and their histories
// and coarse history gain zeros. The passes fall a second apart, as the
// timer places them, so that the coarse history's 10 s intervals close
// every ten passes.
void QuietInterfaces(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<InterfaceCounters> readings = threeMoving(count);
    auto reader = std::make_shared<FakeSystemReader>();
    reader->setProcessorTicks(processors(4, 0));
    // Every interface moved once at first, so each has a history.
    reader->setNetwork(interfaces(count, 0));
    PassRunner runner(reader);
    runner.clock().setStep(std::chrono::seconds(1));
    reader->setNetwork(interfaces(count, 1));
    runner.pass();
    timePasses(state, runner, [&](int kind) { reader->setNetwork(readings[kind]); });
}

// The same with one of the three counted, as on a container host where the
// totals count eth0 alone: the passes read it alone, and every interface at
// the last pass of each 10 s interval.
void CountedInterfaces(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<InterfaceCounters> readings = threeMoving(count);
    auto reader = std::make_shared<FakeSystemReader>();
    reader->setProcessorTicks(processors(4, 0));
    reader->setNetworkInPart(true);
    reader->setNetwork(interfaces(count, 0));
    PassRunner runner(reader);
    runner.clock().setStep(std::chrono::seconds(1));
    runner.monitor().setEveryPassInterfaces(QSet<QString>{interfaceName(0)});
    reader->setNetwork(interfaces(count, 1));
    runner.pass();
    timePasses(state, runner, [&](int kind) { reader->setNetwork(readings[kind]); });
}

// What the coarse history adds to a pass with many processors: each
// processor's load into its three rings, one pass a second of fake time.
void SpanProcessors(benchmark::State& state)
{
    const auto count = static_cast<qsizetype>(state.range(0));
    QList<double> loads(count);
    for (qsizetype i = 0; i < count; ++i)
        loads[i] = static_cast<double>(i % 101);
    SpanHistory spans;
    Clock::SteadyTimePoint t{};
    for (auto _ : state) {
        t += std::chrono::seconds(1);
        spans.addEach(SeriesGroup::Core, loads, t);
    }
    state.SetComplexityN(count);
}

// The same for many interfaces: two rates each, looked up by name.
void SpanInterfaces(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("veth%1").arg(i);
    const SeriesGroup download = SeriesGroup::Download, upload = SeriesGroup::Upload;
    SpanHistory spans;
    Clock::SteadyTimePoint t{};
    for (auto _ : state) {
        t += std::chrono::seconds(1);
        for (const QString& name : names) {
            spans.add({download, name}, t, 1000.0, 1.0);
            spans.add({upload, name}, t, 10.0, 1.0);
        }
    }
    state.SetComplexityN(count);
}

// Writing the kept history of 1,024 processors busy for three hours, as
// the app does once a minute while the user keeps it; the bytes it makes.
void SaveHistory(benchmark::State& state)
{
    SpanHistory spans;
    const QList<double> loads(1024, 37.5);
    for (int s = 0; s < 3 * 3600; s += 5)
        spans.addEach(SeriesGroup::Core, loads, Clock::SteadyTimePoint(std::chrono::seconds(s)));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = HistoryFile::encode(spans, {"boot", QStringLiteral("host"), 0, 0});
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

} // namespace

// Process CPU time counts the background thread's work too; the time the
// main thread spends asleep waiting for it does not.
BENCHMARK(RawReads)->MeasureProcessCPUTime();
BENCHMARK(ThreadHop)->MeasureProcessCPUTime();
BENCHMARK(ReaderCalls)->MeasureProcessCPUTime();
BENCHMARK(AddedRawReads)->MeasureProcessCPUTime();
BENCHMARK(AddedReaderCalls)->MeasureProcessCPUTime();
BENCHMARK(SourceLookup);
BENCHMARK(RealPass)->MeasureProcessCPUTime();
BENCHMARK(HeatTreePass)->ArgName("gpuShown")->Arg(0)->Arg(1)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(Dump, statistics, LinkDump::Statistics)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(Dump, links, LinkDump::Links)->MeasureProcessCPUTime();
BENCHMARK(NetworkReading)->MeasureProcessCPUTime();
BENCHMARK(ManyProcessors)
    ->MeasureProcessCPUTime()
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Complexity(benchmark::oN);
BENCHMARK(ManyGroups)->Arg(0)->Arg(150)->MeasureProcessCPUTime();
BENCHMARK(ManyInterfaces)
    ->MeasureProcessCPUTime()
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN);
BENCHMARK(QuietInterfaces)
    ->MeasureProcessCPUTime()
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN);
BENCHMARK(CountedInterfaces)
    ->MeasureProcessCPUTime()
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN);
BENCHMARK(SpanProcessors)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);
BENCHMARK(SpanInterfaces)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);
BENCHMARK(SaveHistory)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
