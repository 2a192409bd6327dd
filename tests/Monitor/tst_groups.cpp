// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor's apps and services: each group's shares of the machine, its
// rates and history, and who was on top at each pass and over a span, on
// fake readings and a fake clock.

#include "GroupsSampler.h"
#include "MonitorRig.h"
#include "OutputCapture.h"
#include "SpanHistory.h"
#include "Vantora.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

struct Figures
{
    quint64 cpuUs = 0;
    std::optional<quint64> memory;
    quint64 read = 0;
    quint64 written = 0;
    quint64 cpuStallUs = 0;
};

// A group read at the pass's time (see FakeSystemReader), with every
// figure but memory, which the hybrid machines do not count per group.
GroupReading group(const char* key, const QString& name, const Figures& f)
{
    GroupReading g;
    g.key = key;
    g.kind = GroupKind::App;
    g.name = name;
    g.cpuMicroseconds = f.cpuUs;
    g.memoryBytes = f.memory ? Reading<quint64>(*f.memory)
                             : Reading<quint64>(ReadingFailure::missing(
                                   QStringLiteral("Memory is counted by cgroup v1 here")));
    g.readBytes = f.read;
    g.writtenBytes = f.written;
    g.cpuStallMicroseconds = f.cpuStallUs;
    g.memoryStallMicroseconds = quint64(0);
    g.ioStallMicroseconds = quint64(0);
    return g;
}

GroupsReading groups(std::initializer_list<GroupReading> list)
{
    return GroupsReading{QList<GroupReading>(list), true};
}

const GroupsSnapshot& snapshotOf(const MonitorRig& rig)
{
    return rig.monitor->section<GroupsSampler>()->snapshot();
}

QStringList described(const QList<NamedFigure>& tops)
{
    QStringList out;
    for (const NamedFigure& t : tops)
        out << QStringLiteral("%1 %2").arg(t.name).arg(t.value);
    return out;
}

} // namespace

class tst_Groups : public QObject
{
    Q_OBJECT

private slots:
    void sharesOfTheMachine_data();
    void sharesOfTheMachine();
    void aGroupNotReadAgainKeepsItsRates();
    void historiesFollowEachGroup();
    void topsOfEachPassBesideTheMachinesSamples();
    void topsOverAnIntervalAreByMeanOverItsPasses();
    void failuresAndReadersWithoutGroups();
    void processesAreScannedOnlyWhenAsked();
};

void tst_Groups::sharesOfTheMachine_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<quint64>("cpuUs"); // after 1,000,000
    QTest::addColumn<std::optional<quint64>>("memory");
    QTest::addColumn<double>("cpu");
    QTest::addColumn<double>("memoryShare");
    QTest::addColumn<double>("readRate"); // from 1 MiB to 4 MiB
    QTest::addColumn<double>("cpuPressure");

    // Physical memory: 1000 bytes; stall from 0 to 250 ms.
    QTest::newRow("half of four processors")
        << 4 << 1000 << 3000000ull << std::optional<quint64>(250) << 50.0 << 25.0 << 3145728.0
        << 25.0;
    QTest::newRow("over two seconds, one processor")
        << 1 << 2000 << 1500000ull << std::optional<quint64>(1000) << 25.0 << 100.0 << 1572864.0
        << 12.5;
    // A process group's CPU drops when one of its processes ends.
    QTest::newRow("CPU time that went back is none")
        << 2 << 1000 << 400000ull << std::optional<quint64>() << 0.0 << 0.0 << 3145728.0 << 25.0;
    // Processors not known: no share rather than a wrong one.
    QTest::newRow("no processors known")
        << 0 << 1000 << 3000000ull << std::optional<quint64>(0) << 0.0 << 0.0 << 3145728.0 << 25.0;
}

void tst_Groups::sharesOfTheMachine()
{
    QFETCH(int, processors);
    QFETCH(int, elapsedMs);
    QFETCH(quint64, cpuUs);
    QFETCH(std::optional<quint64>, memory);
    QFETCH(double, cpu);
    QFETCH(double, memoryShare);
    QFETCH(double, readRate);
    QFETCH(double, cpuPressure);

    MonitorRig rig;
    rig.reader->setMemory(MemoryReading{1000, 100, 0, 1});
    rig.reader->setGroups(groups({group("/app.slice/a.scope", QStringLiteral("Firefox"),
                                        {.cpuUs = 1000000, .memory = memory, .read = 1048576})}),
                          processors);
    QVERIFY(rig.start());
    QCOMPARE(snapshotOf(rig).groups.size(), 1);
    // One reading gives no rates yet.
    QCOMPARE(snapshotOf(rig).groups[0].cpu, 0.0);
    QVERIFY(!snapshotOf(rig).groups[0].readRate);

    rig.reader->setGroups(
        groups({group("/app.slice/a.scope", QStringLiteral("Firefox"),
                      {.cpuUs = cpuUs, .memory = memory, .read = 4194304, .cpuStallUs = 250000})}),
        processors);
    QVERIFY(rig.passAfter(std::chrono::milliseconds(elapsedMs)));
    const GroupFigures& g = snapshotOf(rig).groups.at(0);
    QCOMPARE(g.name, QStringLiteral("Firefox"));
    QCOMPARE(g.cpu, cpu);
    QCOMPARE(g.memoryBytes, memory);
    QCOMPARE(g.memoryShare, memoryShare);
    QCOMPARE(g.readRate, std::optional<double>(readRate));
    QCOMPARE(g.writeRate, std::optional<double>(0.0));
    QCOMPARE(g.ioRate(), std::optional<double>(readRate));
    QCOMPARE(g.cpuPressure, std::optional<double>(cpuPressure));
}

void tst_Groups::aGroupNotReadAgainKeepsItsRates()
{
    MonitorRig rig;
    GroupReading a = group("/a.service", QStringLiteral("a"), {.cpuUs = 0});
    rig.reader->setGroups(groups({a}));
    QVERIFY(rig.start());
    a.cpuMicroseconds = quint64(500000);
    rig.reader->setGroups(groups({a}));
    QVERIFY(rig.tick());
    QCOMPARE(snapshotOf(rig).groups.at(0).cpu, 50.0);

    // The reader leaves it for a pass: its reading keeps its time, and its
    // rate stands.
    const Clock::SteadyTimePoint readAt = rig.clock->steadyNow();
    a.readAt = readAt;
    rig.reader->setGroups(groups({a}));
    QVERIFY(rig.tick());
    QCOMPARE(snapshotOf(rig).groups.at(0).cpu, 50.0);
    QCOMPARE(snapshotOf(rig).groups.at(0).cpuHistory, (QList<double>{0.0, 50.0, 50.0}));

    // Read again two seconds after its last reading: the rate is over
    // those two seconds, not the last pass's one.
    a.readAt = {};
    a.cpuMicroseconds = quint64(1500000);
    rig.reader->setGroups(groups({a}));
    QVERIFY(rig.tick());
    QCOMPARE(snapshotOf(rig).groups.at(0).cpu, 50.0);
}

void tst_Groups::historiesFollowEachGroup()
{
    MonitorRig rig;
    quint64 cpu = 0;
    const auto read = [&](bool withB) {
        QList<GroupReading> list{group("/a.service", QStringLiteral("a"), {.cpuUs = cpu})};
        if (withB)
            list.append(group("/b.service", QStringLiteral("b"), {.cpuUs = 2 * cpu}));
        rig.reader->setGroups(GroupsReading{list, true});
        cpu += 100000;
    };
    read(true);
    QVERIFY(rig.start());
    for (int pass = 0; pass < 34; ++pass) {
        read(true);
        QVERIFY(rig.tick());
    }
    // The busiest first, each with the last 30 passes.
    const GroupsSnapshot& s = snapshotOf(rig);
    QCOMPARE(s.groups.size(), 2);
    QCOMPARE(s.groups[0].name, QStringLiteral("b"));
    QCOMPARE(s.groups[0].cpuHistory, QList<double>(30, 20.0));
    QCOMPARE(s.groups[1].cpuHistory, QList<double>(30, 10.0));

    // A group that ends is gone; one that comes back starts again.
    read(false);
    QVERIFY(rig.tick());
    QCOMPARE(snapshotOf(rig).groups.size(), 1);
    read(true);
    QVERIFY(rig.tick());
    QCOMPARE(snapshotOf(rig).groups.size(), 2);
    const auto b =
        std::find_if(snapshotOf(rig).groups.cbegin(), snapshotOf(rig).groups.cend(),
                     [](const GroupFigures& g) { return g.name == QStringLiteral("b"); });
    QCOMPARE(b->cpuHistory, QList<double>{0.0});
}

void tst_Groups::topsOfEachPassBesideTheMachinesSamples()
{
    MonitorRig rig;
    rig.reader->setMemory(MemoryReading{1000, 100, 0, 1});
    const auto read = [&](quint64 step) {
        rig.reader->setGroups(groups({
            group("/1", QStringLiteral("one"), {.cpuUs = 1 * step, .memory = 400}),
            group("/2", QStringLiteral("two"), {.cpuUs = 4 * step, .memory = 100}),
            group("/3", QStringLiteral("three"), {.cpuUs = 3 * step, .memory = 300}),
            group("/4", QStringLiteral("four"), {.cpuUs = 2 * step, .memory = 0}),
            group("/5", QStringLiteral("idle"), {.cpuUs = 0, .memory = 200, .written = step}),
        }));
    };
    read(0);
    QVERIFY(rig.start());
    read(100000);
    QVERIFY(rig.tick());

    const GroupsSnapshot& s = snapshotOf(rig);
    QCOMPARE(s.tops.size(), 2);
    const GroupTops& last = s.tops.last();
    QCOMPARE(described(last[GroupFigure::Cpu]), (QStringList{"two 40", "three 30", "four 20"}));
    QCOMPARE(described(last[GroupFigure::Memory]), (QStringList{"one 40", "three 30", "idle 20"}));
    // None at 0: only one group wrote.
    QCOMPARE(described(last[GroupFigure::DiskWrite]), QStringList{"idle 100000"});
    QVERIFY(last[GroupFigure::DiskRead].isEmpty());
    // Stamped as the machine's samples of the same pass are.
    QCOMPARE(last.wall, rig.monitor->memoryHistory().last().timestamp());

    // The first five of each figure are in the coarse history by name.
    QVERIFY(rig.monitor->spans().find({SeriesGroup::GroupCpu, QStringLiteral("one")}));
    QVERIFY(!rig.monitor->spans().find({SeriesGroup::GroupCpu, QStringLiteral("idle")}));
    QVERIFY(rig.monitor->spans().find({SeriesGroup::GroupDiskWrite, QStringLiteral("idle")}));
}

void tst_Groups::topsOverAnIntervalAreByMeanOverItsPasses()
{
    SpanHistory spans;
    const Clock::SteadyTimePoint t0{std::chrono::seconds(1000)}; // at a 10 s interval's start
    // The machine read at four passes; "a" was kept at all four, "b" at
    // one only (it counts as nothing at the others), "c" at two.
    for (int i = 0; i < 4; ++i) {
        const auto t = t0 + std::chrono::seconds(i);
        spans.add({SeriesGroup::Cpu, {}}, t, 50.0);
        spans.add({SeriesGroup::GroupCpu, QStringLiteral("a")}, t, 10.0);
        if (i == 0)
            spans.add({SeriesGroup::GroupCpu, QStringLiteral("b")}, t, 30.0);
        if (i < 2)
            spans.add({SeriesGroup::GroupCpu, QStringLiteral("c")}, t, 12.0);
        spans.add({SeriesGroup::GroupMemory, QStringLiteral("m")}, t, 80.0);
    }
    const qint64 index = SeriesSpans::indexAt(0, t0);
    QCOMPARE(described(GroupsSampler::topsOver(spans, GroupFigure::Cpu, 0, index)),
             (QStringList{"a 10", "b 7.5", "c 6"}));
    QCOMPARE(described(GroupsSampler::topsOver(spans, GroupFigure::Cpu, 0, index, 1)),
             QStringList{"a 10"});
    // Without the machine's series, by the group's own passes.
    QCOMPARE(described(GroupsSampler::topsOver(spans, GroupFigure::Memory, 0, index)),
             QStringList{"m 80"});
    QVERIFY(GroupsSampler::topsOver(spans, GroupFigure::Cpu, 0, index + 1).isEmpty());
}

void tst_Groups::failuresAndReadersWithoutGroups()
{
    {
        MonitorRig rig;
        rig.reader->setGroups(groups({group("/a.service", QStringLiteral("a"), {})}));
        QVERIFY(rig.start());
        QVERIFY(snapshotOf(rig).available);
        OutputCapture err(stderr);
        rig.reader->setGroups(ReadingFailure::failed(QStringLiteral("/sys/fs/cgroup: gone")));
        QVERIFY(rig.tick());
        QVERIFY(rig.tick());
        QVERIFY(!snapshotOf(rig).available);
        QVERIFY(snapshotOf(rig).kept);
        QVERIFY(snapshotOf(rig).groups.isEmpty());
        QCOMPARE(snapshotOf(rig).reason,
                 QStringLiteral("Apps and services are not available: /sys/fs/cgroup: gone"));
        QCOMPARE(err.text(),
                 QByteArray("Apps and services are not available: /sys/fs/cgroup: gone\n"));
    }
    {
        // Another machine without groups: nothing to show, nothing said.
        MonitorRig rig(std::make_shared<FakeSystemReader>(FakeSystemReader::Sources::None));
        OutputCapture err(stderr);
        QVERIFY(rig.start());
        QVERIFY(!snapshotOf(rig).available);
        QVERIFY(!snapshotOf(rig).kept);
        QVERIFY(!err.text().contains("Apps and services"));
    }
}

void tst_Groups::processesAreScannedOnlyWhenAsked()
{
    MonitorRig rig;
    QVERIFY(rig.start());
    QVERIFY(!rig.reader->groupsScannedProcesses());
    for (SectionSampler* section : rig.monitor->sections()) {
        if (auto* groups = qobject_cast<GroupsSampler*>(section))
            groups->setScanProcesses(true);
    }
    QVERIFY(rig.tick());
    QVERIFY(rig.reader->groupsScannedProcesses());
}

QTEST_GUILESS_MAIN(tst_Groups)
#include "tst_groups.moc"
