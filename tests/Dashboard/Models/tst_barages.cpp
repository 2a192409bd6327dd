// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How old each graph's bars are, on a monitor with fake readings and a fake
// clock: a history stands while its reading fails, and its bars grow older
// with the passes that go on without it, rather than keeping the ages of
// their places ("now", "1 s ago").

#include "DiskActivitySection.h"
#include "FakeMachine.h"
#include "FigureText.h"
#include "MonitorViewModel.h"
#include "PressureSection.h"
#include "ProcessorListModel.h"
#include "SectionOf.h"
#include "SwapSection.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <optional>
#include <vector>

namespace {

constexpr quint64 GiB = 1024ull * 1024 * 1024;

enum Section
{
    Cpu,
    Memory,
    Disk,
    Swap,
    Pressure,
    Network,
    DiskActivity
};

// Every reading moves at each pass, as on a busy machine.
void moveOn(FakeMachine& m)
{
    m.setLoads({25, 50});
    m.setMemory(16 * GiB, 4 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    m.setDisk(100 * GiB, 40 * GiB);
    m.addTraffic(QStringLiteral("eth0"), 1000, 500);
    m.addDiskTraffic(QStringLiteral("sda"), 4096, 0);
    m.addPressure(5, 1, 2);
}

// The section's reading fails; the network's counters say they were taken
// at `last`, the time of the last ones, as another machine's without a new
// reply.
void fail(FakeMachine& m, int section, std::chrono::steady_clock::time_point last)
{
    switch (section) {
    case Cpu:
        m.reader->setProcessorTicks(std::nullopt);
        break;
    case Memory:
    case Swap:
        m.reader->setMemory(std::nullopt);
        break;
    case Disk:
        m.reader->setDisk({});
        break;
    case Pressure:
        m.reader->setPressure(std::nullopt);
        break;
    case Network:
        m.reader->setNetworkTakenAt(last);
        break;
    default:
        m.reader->setDiskCounters(std::nullopt);
        break;
    }
}

struct Graph
{
    QList<double> values;
    QList<double> times;
};

Graph graphOf(MonitorViewModel& view, int section)
{
    switch (section) {
    case Cpu:
        return {view.cpuValues(), view.cpuTimes()};
    case Memory:
        return {view.memoryValues(), view.memoryTimes()};
    case Disk:
        return {view.diskValues(), view.diskTimes()};
    case Swap:
        return {sectionOf<SwapSection>(view)->values(), sectionOf<SwapSection>(view)->times()};
    case Pressure:
        return {sectionOf<PressureSection>(view)->ioValues(),
                sectionOf<PressureSection>(view)->times()};
    case Network:
        return {view.uploadValues(), view.networkTimes()};
    default:
        return {sectionOf<DiskActivitySection>(view)->readValues(),
                sectionOf<DiskActivitySection>(view)->times()};
    }
}

// The age of every bar of the graph, oldest first.
QList<int> agesOf(MonitorViewModel& view, int section)
{
    const Graph graph = graphOf(view, section);
    if (graph.times.size() != graph.values.size())
        return {-1};
    QList<int> ages;
    for (double t : graph.times)
        ages.append(FigureText::readingAge(t, view.now()));
    return ages;
}

QList<int> countingDown(int from, int to)
{
    QList<int> ages;
    for (int age = from; age >= to; --age)
        ages.append(age);
    return ages;
}

} // namespace

class tst_BarAges : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Vantora"));
    }

private slots:
    void init() { QSettings().clear(); }
    void aStandingHistoryGrowsOlder_data();
    void aStandingHistoryGrowsOlder();
    void agesWhateverTheClocksFraction_data();
    void agesWhateverTheClocksFraction();
    void anOfflineProcessorsBarsGrowOlder();
    void noTimesOnALongerSpan();
};

void tst_BarAges::aStandingHistoryGrowsOlder_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("bars");

    // Four passes: rates and pressure need two readings for their first.
    QTest::newRow("processors") << int(Cpu) << 4;
    QTest::newRow("memory") << int(Memory) << 4;
    QTest::newRow("disk") << int(Disk) << 4;
    QTest::newRow("swap") << int(Swap) << 4;
    QTest::newRow("pressure") << int(Pressure) << 3;
    QTest::newRow("network") << int(Network) << 3;
    QTest::newRow("disk activity") << int(DiskActivity) << 4;
}

void tst_BarAges::aStandingHistoryGrowsOlder()
{
    QFETCH(int, section);
    QFETCH(int, bars);

    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    moveOn(m);
    QVERIFY(m.start());
    for (int pass = 1; pass < 4; ++pass) {
        moveOn(m);
        QVERIFY(m.tick());
    }
    QCOMPARE(agesOf(view, section), countingDown(bars - 1, 0));

    // Three passes without a reading of the section, the others going on.
    const auto last = m.clock->steadyNow();
    for (int pass = 0; pass < 3; ++pass) {
        moveOn(m);
        fail(m, section, last);
        QVERIFY(section == Network ? m.tickUnpublished() : m.tick());
    }
    QCOMPARE(graphOf(view, section).values.size(), bars);
    QCOMPARE(agesOf(view, section), countingDown(bars + 2, 3));

    // Back: the new reading is new, those before stay as old as they are.
    moveOn(m);
    m.reader->setNetworkTakenAt(std::nullopt);
    QVERIFY(m.tick());
    QList<int> expected = countingDown(bars + 3, 4);
    expected.append(0);
    QCOMPARE(agesOf(view, section), expected);
}

void tst_BarAges::agesWhateverTheClocksFraction_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("on the second") << 0;
    QTest::newRow("a little past") << 200;
    QTest::newRow("most of the way") << 700;
    QTest::newRow("just short of the next") << 999;
}

void tst_BarAges::agesWhateverTheClocksFraction()
{
    // Passes a second apart read "now", "1 s ago", "2 s ago", wherever in
    // its second the clock stands.
    QFETCH(int, ms);
    FakeMachine m;
    m.clock->set(m.clock->now() + std::chrono::milliseconds(ms));
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    moveOn(m);
    QVERIFY(m.start());
    for (int pass = 1; pass < 3; ++pass) {
        moveOn(m);
        QVERIFY(m.tick());
    }
    QCOMPARE(agesOf(view, Memory), countingDown(2, 0));
}

void tst_BarAges::anOfflineProcessorsBarsGrowOlder()
{
    // Processor 1 goes offline after three passes: its column keeps its
    // bars, which grow older as processor 0's go on.
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    std::vector<ProcessorTicks> ticks(2);
    const auto pass = [&](bool secondOnline) {
        for (ProcessorTicks& t : ticks) {
            t.user += 500;
            t.idle += 500;
        }
        ticks[1].online = secondOnline;
        m.reader->setProcessorTicks(ticks);
    };
    pass(true);
    QVERIFY(m.start());
    for (int n = 1; n < 3; ++n) {
        pass(true);
        QVERIFY(m.tick());
    }
    for (int n = 0; n < 3; ++n) {
        pass(false);
        QVERIFY(m.tick());
    }
    const auto ages = [&](int row) {
        const ProcessorListModel::Bars bars = view.processors()->bars(row);
        QList<int> out;
        for (double t : bars.times)
            out.append(FigureText::readingAge(t, view.now()));
        return bars.times.size() == bars.values.size() ? out : QList<int>{-1};
    };
    QCOMPARE(ages(0), countingDown(5, 0));
    QCOMPARE(ages(1), countingDown(5, 3));
}

void tst_BarAges::noTimesOnALongerSpan()
{
    // The intervals' bars are as old as their places say.
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    moveOn(m);
    QVERIFY(m.start());
    moveOn(m);
    QVERIFY(m.tick());
    view.setSpan(1);
    for (int section = Cpu; section <= DiskActivity; ++section) {
        QVERIFY(!graphOf(view, section).values.isEmpty());
        QVERIFY(graphOf(view, section).times.isEmpty());
    }
    view.setSpan(0);
    QCOMPARE(agesOf(view, Cpu), (QList<int>{1, 0}));
}

QTEST_GUILESS_MAIN(tst_BarAges)
#include "tst_barages.moc"
