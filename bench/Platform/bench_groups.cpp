// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What reading the groups of processes costs: passes on a fake tree of 150
// cgroups in a tmpfs (/dev/shm), as they come, the one that lists the
// cgroups, and one that would read every group,
// the process fallback's scan of 500 fake processes in no group, and both
// on this machine's real cgroup2 tree and /proc.

#include "CgroupReader.h"
#include "ProcessGroupReader.h"

#include "BenchmarkMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

using namespace std::chrono_literals;
using std::chrono::steady_clock;

namespace {

void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString tmpfsBase()
{
    return QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm/vantora-bench-XXXXXX")
               : QDir::tempPath() + u"/vantora-bench-XXXXXX"_qs;
}

void writeGroup(const QString& dir, quint64 usage)
{
    write(dir + u"/cpu.stat"_qs, "usage_usec " + QByteArray::number(usage) +
                                     "\nuser_usec 1\nsystem_usec 1\nnr_periods 0\nnr_throttled 0\n"
                                     "throttled_usec 0\n");
    write(dir + u"/memory.current"_qs, QByteArray::number(usage * 7) + '\n');
    write(dir + u"/io.stat"_qs, "259:0 rbytes=" + QByteArray::number(usage * 3) +
                                    " wbytes=4096 rios=12 wios=1 dbytes=0 dios=0\n");
    for (const char* name : {"cpu.pressure", "memory.pressure", "io.pressure"})
        write(dir + u'/' + QLatin1String(name),
              "some avg10=0.00 avg60=0.00 avg300=0.00 total=1234\n"
              "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
}

// A desktop's tree of 150 groups: 60 system services, 80 of a user's apps
// and services, 5 virtual machines, 5 sessions, below their slices.
class FakeTree
{
public:
    FakeTree() : m_dir(tmpfsBase())
    {
        const QString root = m_dir.path();
        write(root + u"/proc/self/mountinfo"_qs,
              "29 24 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n");
        const QString cg = root + u"/sys/fs/cgroup"_qs;
        write(cg + u"/cgroup.controllers"_qs, "cpu io memory pids\n");
        const QString apps = u"/user.slice/user-1000.slice/user@1000.service/app.slice/"_qs;
        for (const QString& slice : {u"/system.slice"_qs, u"/user.slice"_qs, u"/machine.slice"_qs,
                                     u"/user.slice/user-1000.slice"_qs,
                                     u"/user.slice/user-1000.slice/user@1000.service"_qs, apps})
            write(cg + slice + u"/cpu.stat"_qs, "usage_usec 1\n");
        for (int i = 0; i < 60; ++i)
            m_groups.append(cg + u"/system.slice/service-%1.service"_qs.arg(i));
        for (int i = 0; i < 80; ++i)
            m_groups.append(cg + apps + u"app-gnome-app%1-%2.scope"_qs.arg(i).arg(1000 + i));
        for (int i = 0; i < 5; ++i)
            m_groups.append(cg + u"/machine.slice/machine-qemu\\x2d%1.scope"_qs.arg(i));
        for (int i = 0; i < 5; ++i)
            m_groups.append(cg + u"/user.slice/user-1000.slice/session-%1.scope"_qs.arg(i));
        for (int i = 0; i < m_groups.size(); ++i)
            writeGroup(m_groups[i], 1000 + quint64(i));
    }

    QByteArray root() const { return m_dir.path().toUtf8(); }

    // Fifteen groups spend processor time, so the reader watches its top
    // ten.
    void spend()
    {
        ++m_round;
        for (int i = 0; i < 15; ++i)
            writeGroup(m_groups[i * 9], 1000000 * m_round + quint64(i));
    }

private:
    QTemporaryDir m_dir;
    QStringList m_groups;
    quint64 m_round = 0;
};

struct Warm
{
    FakeTree tree;
    CgroupReader reader;
    steady_clock::time_point now{1000s};

    explicit Warm(CgroupReader::Options options)
        : reader(tree.root() + "/proc", {}, tree.root(), options)
    {
        reader.read(now);
        tree.spend();
        reader.read(now += 10s);
    }
};

// The passes as they come, one a second: the watched groups and the
// slices and a sixtieth of the others (the folders are watched, so the
// whole tree is listed only every five minutes).
void Pass(benchmark::State& state)
{
    Warm warm{CgroupReader::Options()};
    std::size_t groups = 0;
    for (auto _ : state) {
        const auto reading = warm.reader.read(warm.now += 1s);
        groups = reading ? std::size_t(reading->groups.size()) : 0;
    }
    state.counters["groups"] = double(groups);
}

// The pass that lists the whole tree, alone (every thirtieth here).
void ListingPass(benchmark::State& state)
{
    CgroupReader::Options options;
    options.listEveryWatched = options.listEvery;
    Warm warm{options};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 29; ++i)
            warm.reader.read(warm.now += 1s);
        state.ResumeTiming();
        warm.reader.read(warm.now += 1s);
    }
}

// Every group listed and read at every pass, for comparison.
void EveryGroupEveryPass(benchmark::State& state)
{
    CgroupReader::Options options;
    options.listEvery = 0s;
    options.turnEvery = 0s;
    Warm warm{options};
    for (auto _ : state)
        warm.reader.read(warm.now += 1s);
}

// 500 processes in the root cgroup: on a machine without systemd (no
// groups, so /proc/PID/cgroup is not read), and beside groups that hold
// none of them (each process's cgroup read as well).
void ProcessScan(benchmark::State& state)
{
    QTemporaryDir dir(tmpfsBase());
    const QString proc = dir.path() + u"/proc"_qs;
    const char* names[] = {"bash", "python3", "Web Content", "gnome-shell", "kworker/0:1"};
    for (int pid = 100; pid < 600; ++pid) {
        const QString p = proc + u'/' + QString::number(pid);
        write(p + u"/stat"_qs, QByteArray::number(pid) + " (" + names[pid % 5] +
                                   ") S 1 1 1 0 -1 4194304 120 0 0 0 150 50 0 0 20 0 1 0 500 "
                                   "12345678 900 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 "
                                   "0 0 0 0 0\n");
        write(p + u"/cgroup"_qs, "12:name=systemd:/\n4:memory:/\n0::/\n");
    }
    ProcessGroupReader reader(proc.toUtf8());
    ProcessGroupReader::Covered covered;
    if (state.range(0))
        covered = [](QByteArrayView) { return false; };
    steady_clock::time_point now(1000s);
    std::size_t groups = 0;
    for (auto _ : state) {
        const auto reading = reader.scan(now += 10s, covered);
        groups = reading ? std::size_t(reading->size()) : 0;
    }
    state.counters["groups"] = double(groups);
}

// This machine: its cgroup2 tree, and with the process scan every pass.
void RealPass(benchmark::State& state)
{
    CgroupReader::Options options;
    options.processEvery = 0s;
    CgroupReader reader("/proc", {}, {}, options);
    steady_clock::time_point now(1000s);
    std::size_t groups = 0;
    for (auto _ : state) {
        const auto reading = reader.read(now += 1s, state.range(0) != 0);
        groups = reading ? std::size_t(reading->groups.size()) : 0;
    }
    state.counters["groups"] = double(groups);
}

} // namespace

BENCHMARK(Pass)->MeasureProcessCPUTime();
BENCHMARK(ListingPass)->MeasureProcessCPUTime();
BENCHMARK(EveryGroupEveryPass)->MeasureProcessCPUTime();
BENCHMARK(ProcessScan)->Arg(0)->Arg(1)->ArgName("besideGroups")->MeasureProcessCPUTime();
BENCHMARK(RealPass)->Arg(0)->Arg(1)->ArgName("processes")->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
