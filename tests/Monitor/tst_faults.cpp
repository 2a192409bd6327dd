// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor when the machine misbehaves: readings that fail and recover,
// the disk error line, interfaces coming and going by the thousand,
// processors going offline, counters wrapping, the wall clock stepping while
// time passes evenly, and values at the ends of their ranges. Driven through the public face with
// fake readings and a fake clock.

#include "DiskActivitySampler.h"
#include "Fixture.h"
#include "MonitorRig.h"
#include "OutputCapture.h"
#include "PressureSampler.h"
#include "ProcStatParser.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr quint64 u64max = std::numeric_limits<quint64>::max();
constexpr quint64 two63 = quint64(1) << 63;
constexpr quint64 two62 = quint64(1) << 62;

// Which readings fail in a pass.
enum Failing
{
    None = 0,
    Cpu = 1,
    Memory = 2,
    Disk = 4,
    Network = 8,
    Everything = 15
};

// A load in percent, worked out the way the monitor does, so that lists of
// loads compare exactly.
double load(double busy, double total)
{
    return (busy / total) * 100.0;
}

// p GiB of memory in all, 1 GiB of it free, and a swap of p GiB, half in
// use.
MemoryReading memoryWithSwap(int p)
{
    constexpr quint64 gib = quint64(1) << 30;
    return MemoryReading{p * gib, gib / 4096, 0, 4096, p * gib, p * gib / 2};
}

QList<NetworkStat> sorted(QList<NetworkStat> stats)
{
    std::sort(stats.begin(), stats.end(), [](const NetworkStat& a, const NetworkStat& b) {
        return a.interfaceName() < b.interfaceName();
    });
    return stats;
}

} // namespace

class tst_Faults : public QObject
{
    Q_OBJECT

private slots:
    void failingReadingsSkipOnlyTheirSection_data();
    void failingReadingsSkipOnlyTheirSection();
    void sectionsAreAvailableOnlyWhileTheirReadingsStand_data();
    void sectionsAreAvailableOnlyWhileTheirReadingsStand();
    void failureReasonsReachTheirSection_data();
    void failureReasonsReachTheirSection();
    void diskErrorPrintsOneLinePerFailedPass();
    void interfacesComingAndGoingByTheThousand();
    void goneInterfacesAreLetGoOnceTheirSeriesIsEmpty();
    void processorsGoingOfflineKeepTheirPlaces_data();
    void processorsGoingOfflineKeepTheirPlaces();
    void processorOfflineAndBackFromCapturedProcStat();
    void tickCountersWrappingPast2To32_data();
    void tickCountersWrappingPast2To32();
    void interfaceCounterThatWentDownCountsFromTheNewValue();
    void wallClockStepsLeaveRatesAlone_data();
    void wallClockStepsLeaveRatesAlone();
    void ratesSpreadOverTheTimeThatPassed_data();
    void ratesSpreadOverTheTimeThatPassed();
    void hugeByteCountsFormat_data();
    void hugeByteCountsFormat();
    void hugeFiguresPublishWithoutOverflow_data();
    void hugeFiguresPublishWithoutOverflow();
    void hugeCountersGiveSaneRates_data();
    void hugeCountersGiveSaneRates();
};

void tst_Faults::failingReadingsSkipOnlyTheirSection_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("every reading at once") << int(Everything);
    QTest::newRow("processor ticks alone") << int(Cpu);
    QTest::newRow("memory alone") << int(Memory);
    QTest::newRow("disk alone") << int(Disk);
    QTest::newRow("interface list alone") << int(Network);
}

void tst_Faults::failingReadingsSkipOnlyTheirSection()
{
    QFETCH(int, failing);

    MonitorRig rig;
    const QString eth = QStringLiteral("eth0"), wlan = QStringLiteral("wlan0");
    // Pass p reads: processor 0 busy (2p - 1) % of the last 100 ticks,
    // processor 1 always half; 10p bytes of memory and 20p of disk free out
    // of 1000; eth0 moving 100 B/s in and 10 out, wlan0 (2p - 1) B/s in.
    auto feed = [&](int p, int failingNow) {
        rig.reader->setProcessorTicks(
            failingNow & Cpu
                ? std::nullopt
                : std::optional(std::vector{ProcessorTicks{.user = p * p, .idle = 100 * p - p * p},
                                            ProcessorTicks{.system = 50 * p, .idle = 50 * p}}));
        rig.reader->setMemory(failingNow & Memory
                                  ? std::nullopt
                                  : std::optional(MemoryReading{1000, quint64(10 * p), 0, 1}));
        rig.reader->setDisk(failingNow & Disk
                                ? DiskReading::failure(QStringLiteral("Input/output error"))
                                : DiskReading::sizes(1000, quint64(20 * p)));
        rig.reader->setNetwork(failingNow & Network
                                   ? InterfaceCounters{}
                                   : InterfaceCounters{{eth, {quint64(100 * p), quint64(10 * p)}},
                                                       {wlan, {quint64(p * p), 0}}});
    };
    const Vantora& m = *rig.monitor;

    OutputCapture out(stdout);
    QVERIFY(out.capturing());
    feed(1, None);
    QVERIFY(rig.start());
    feed(2, None);
    QVERIFY(rig.tick());

    // Pass 3 fails: a failed section keeps pass 2's figures, the others go on.
    feed(3, failing);
    QVERIFY(rig.tick());
    if (failing & Cpu) {
        QCOMPARE(m.cpuCoreUsages(), (QList<double>{load(3, 100), load(50, 100)}));
        QCOMPARE(m.cpuUsage(), 26.5);
        QCOMPARE(m.cpuHistory().size(), 2);
    } else {
        QCOMPARE(m.cpuCoreUsages(), (QList<double>{load(5, 100), load(50, 100)}));
        QCOMPARE(m.cpuHistory().size(), 3);
    }
    QCOMPARE(m.cpuCoreHistory().size(), 2);
    for (const QList<Sample>& core : m.cpuCoreHistory())
        QCOMPARE(core.size(), m.cpuHistory().size());
    QCOMPARE(m.memoryFree(), failing & Memory ? 20u : 30u);
    QCOMPARE(m.memoryUsed(), failing & Memory ? 980u : 970u);
    QCOMPARE(m.memoryHistory().size(), failing & Memory ? 2 : 3);
    QCOMPARE(m.diskFree(), failing & Disk ? 40u : 60u);
    QCOMPARE(m.diskUsed(), failing & Disk ? 960u : 940u);
    QCOMPARE(m.diskHistory().size(), failing & Disk ? 2 : 3);
    // An empty interface list clears the current rates and gives every
    // series a zero record; no series goes away.
    QCOMPARE(m.networkHistory().keys(), (QStringList{eth, wlan}));
    if (failing & Network) {
        QVERIFY(m.networkStats().isEmpty());
        for (const QList<NetworkStat>& series : m.networkHistory()) {
            QCOMPARE(series.size(), 2);
            QCOMPARE(series.last(), NetworkStat(series.last().interfaceName(), 0, 0));
        }
    } else {
        QCOMPARE(sorted(m.networkStats()),
                 (QList<NetworkStat>{NetworkStat(eth, 100, 10), NetworkStat(wlan, 5, 0)}));
    }

    // Pass 4 reads again. The processor loads span passes 2 to 4 when pass
    // 3 failed: processor 0 was busy 12 of 200 ticks.
    feed(4, None);
    QVERIFY(rig.tick());
    QCOMPARE(m.cpuCoreUsages(),
             (QList<double>{failing & Cpu ? load(12, 200) : load(7, 100), load(50, 100)}));
    QCOMPARE(m.cpuUsage(), failing & Cpu ? 28.0 : 28.5);
    QCOMPARE(m.memoryFree(), 40u);
    QCOMPARE(m.memoryHistory().size(), failing & Memory ? 3 : 4);
    QCOMPARE(m.diskFree(), 80u);
    QCOMPARE(m.diskHistory().size(), failing & Disk ? 3 : 4);
    // The counters from before the gap are gone: rates come back one pass
    // after the interfaces do.
    if (failing & Network)
        QVERIFY(m.networkStats().isEmpty());
    else
        QCOMPARE(sorted(m.networkStats()),
                 (QList<NetworkStat>{NetworkStat(eth, 100, 10), NetworkStat(wlan, 7, 0)}));
    feed(5, None);
    QVERIFY(rig.tick());
    QCOMPARE(sorted(m.networkStats()),
             (QList<NetworkStat>{NetworkStat(eth, 100, 10), NetworkStat(wlan, 9, 0)}));
    for (const QList<NetworkStat>& series : m.networkHistory())
        QCOMPARE(series.size(), 4);

    // Only a failed disk query says anything, once.
    QCOMPARE(out.text(), failing & Disk
                             ? QByteArray("Error retrieving disk info: Input/output error\n")
                             : QByteArray());
}

void tst_Faults::sectionsAreAvailableOnlyWhileTheirReadingsStand_data()
{
    QTest::addColumn<int>("failing");
    // Pass by pass: "s" the section's reading succeeds, "f" it fails; and
    // whether the section is available after each.
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("available");

    for (const auto& [name, section] : {std::pair{"processor ticks", Cpu},
                                        std::pair{"memory", Memory}, std::pair{"disk", Disk}}) {
        QTest::addRow("%s: failing from the start", name) << int(section) << "fffffs"
                                                          << "nnnnny";
        QTest::addRow("%s: two failures are let pass, the third is not", name)
            << int(section) << "sffsfffs"
            << "yyyyyyny";
        QTest::addRow("%s: failing on and on", name) << int(section) << "sffffff"
                                                     << "yyynnnn";
    }
}

void tst_Faults::sectionsAreAvailableOnlyWhileTheirReadingsStand()
{
    QFETCH(int, failing);
    QFETCH(QString, readings);
    QFETCH(QString, available);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    QVERIFY(!m.cpuAvailable() && !m.memoryAvailable() && !m.diskAvailable());
    OutputCapture out(stdout); // the disk's error lines
    for (qsizetype p = 0; p < readings.size(); ++p) {
        const bool fails = readings[p] == u'f';
        const std::vector<ProcessorTicks> ticks{ProcessorTicks{.user = int(p), .idle = 100}};
        rig.reader->setProcessorTicks(fails && failing == Cpu ? std::nullopt
                                                              : std::optional(ticks));
        rig.reader->setMemory(fails && failing == Memory
                                  ? std::nullopt
                                  : std::optional(MemoryReading{1000, 10, 0, 1}));
        rig.reader->setDisk(fails && failing == Disk ? DiskReading::failure(QStringLiteral("EIO"))
                                                     : DiskReading::sizes(1000, 20));
        QVERIFY(p == 0 ? rig.start() : rig.tick());
        const bool expected = available[p] == u'y';
        QCOMPARE(m.cpuAvailable(), failing == Cpu ? expected : true);
        QCOMPARE(m.memoryAvailable(), failing == Memory ? expected : true);
        QCOMPARE(m.diskAvailable(), failing == Disk ? expected : true);
    }
}

namespace {

// The sections that show a reason, and the reading each is made from.
enum class Section
{
    Processors,
    Memory,
    Swap,
    Disk,
    DiskActivity,
    Pressure
};

} // namespace

void tst_Faults::failureReasonsReachTheirSection_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("reason");
    // Whether the section has read before its reading fails.
    QTest::addColumn<bool>("readFirst");
    // Whether it stands after one failed pass.
    QTest::addColumn<bool>("standsAfterOne");

    const std::pair<const char*, std::pair<Section, const char*>> sections[] = {
        {"processor ticks", {Section::Processors, "/proc/stat: Permission denied"}},
        {"memory", {Section::Memory, "/proc/meminfo: not understood"}},
        {"swap, from the memory reading", {Section::Swap, "/proc/meminfo: Permission denied"}},
        {"file system", {Section::Disk, "Input/output error"}},
        {"disk counters", {Section::DiskActivity, "/proc/diskstats: No such file or directory"}},
        {"pressure", {Section::Pressure, "/proc/pressure/cpu: Permission denied"}},
    };
    for (const auto& [name, row] : sections) {
        const auto& [section, reason] = row;
        // Pressure shows at once what its reading gives; the others stand
        // through two failed passes.
        const bool standsAfterOne = section != Section::Pressure;
        QTest::addRow("%s, having read", name) << section << reason << true << standsAfterOne;
        QTest::addRow("%s, failing from the start", name) << section << reason << false << false;
    }
}

void tst_Faults::failureReasonsReachTheirSection()
{
    QFETCH(Section, section);
    QFETCH(QString, reason);
    QFETCH(bool, readFirst);
    QFETCH(bool, standsAfterOne);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    const ReadingFailure failure = ReadingFailure::failed(reason);
    const auto feed = [&](int p, bool failing) {
        const auto fails = [&](Section s) {
            return failing && (s == section || (s == Section::Memory && section == Section::Swap));
        };
        rig.reader->setProcessorTicks(
            fails(Section::Processors)
                ? Reading<std::vector<ProcessorTicks>>(failure)
                : std::vector{ProcessorTicks{.user = 10 * p, .idle = 100 * p}});
        rig.reader->setMemory(fails(Section::Memory) ? Reading<MemoryReading>(failure)
                                                     : memoryWithSwap(p));
        rig.reader->setDisk(fails(Section::Disk) ? DiskReading::failure(reason)
                                                 : DiskReading::sizes(1000, 500));
        rig.reader->setDiskCounters(fails(Section::DiskActivity)
                                        ? Reading<DiskCounters>(failure)
                                        : DiskCounters{{"sda", {quint64(100 * p), 0}}});
        rig.reader->setPressure(fails(Section::Pressure)
                                    ? Reading<PressureReading>(failure)
                                    : PressureReading{quint64(1000 * p), 0, 0});
        rig.reader->setNetwork({{QStringLiteral("eth0"), {quint64(100 * p), 0}}});
    };
    const auto stands = [&] {
        switch (section) {
        case Section::Processors:
            return m.cpuAvailable();
        case Section::Memory:
            return m.memoryAvailable();
        case Section::Swap:
            return m.section<SwapSampler>()->snapshot().available;
        case Section::Disk:
            return m.diskAvailable();
        case Section::DiskActivity:
            return m.section<DiskActivitySampler>()->snapshot().available;
        case Section::Pressure:
            return m.section<PressureSampler>()->snapshot().available;
        }
        return false;
    };
    const auto shownReason = [&] {
        switch (section) {
        case Section::Processors:
            return m.cpuReason();
        case Section::Memory:
            return m.memoryReason();
        case Section::Swap:
            return m.section<SwapSampler>()->snapshot().reason;
        case Section::Disk:
            return m.diskReason();
        case Section::DiskActivity:
            return m.section<DiskActivitySampler>()->snapshot().reason;
        case Section::Pressure:
            return m.section<PressureSampler>()->snapshot().reason;
        }
        return QString();
    };

    // Every change of a reason on the monitor itself is announced.
    const char* property = section == Section::Processors ? "cpuReason"
                           : section == Section::Memory   ? "memoryReason"
                           : section == Section::Disk     ? "diskReason"
                                                          : nullptr;
    std::optional<QSignalSpy> announced;
    if (property) {
        const QMetaObject& meta = Vantora::staticMetaObject;
        announced.emplace(&m, meta.property(meta.indexOfProperty(property)).notifySignal());
    }
    QStringList seen{shownReason()};
    const auto see = [&] {
        if (shownReason() != seen.last())
            seen.append(shownReason());
    };

    OutputCapture out(stdout);
    OutputCapture err(stderr);
    QVERIFY(out.capturing() && err.capturing());
    int pass = 1;
    if (readFirst) {
        feed(pass++, false);
        QVERIFY(rig.start());
        feed(pass++, false);
        QVERIFY(rig.tick());
        QVERIFY(stands());
        QCOMPARE(shownReason(), QString());
        see();
    }
    feed(pass++, true);
    QVERIFY(readFirst ? rig.tick() : rig.start());
    QCOMPARE(stands(), standsAfterOne);
    QCOMPARE(shownReason(), standsAfterOne ? QString() : reason);
    see();
    for (int failed = 1; failed < Vantora::failuresToUnavailable; ++failed) {
        feed(pass++, true);
        QVERIFY(rig.tick());
        see();
    }
    QVERIFY(!stands());
    QCOMPARE(shownReason(), reason);

    feed(pass++, false);
    QVERIFY(rig.tick());
    QVERIFY(stands());
    QCOMPARE(shownReason(), QString());
    see();
    if (announced)
        QCOMPARE(announced->count(), seen.size() - 1);
    // Standard output carries the failed disk queries' lines and nothing
    // else.
    QCOMPARE(out.text(), section == Section::Disk
                             ? QByteArray("Error retrieving disk info: " + reason.toUtf8() + '\n')
                                   .repeated(Vantora::failuresToUnavailable)
                             : QByteArray());
    // Of these, pressure alone says its failure on stderr, once.
    QCOMPARE(err.text(), section == Section::Pressure
                             ? QByteArray("Pressure stall information is not available: " +
                                          reason.toUtf8() + '\n')
                             : QByteArray());
}

void tst_Faults::diskErrorPrintsOneLinePerFailedPass()
{
    MonitorRig rig;
    rig.reader->setProcessorTicks(std::vector{ProcessorTicks{}});
    rig.reader->setMemory(MemoryReading{1000, 100, 0, 1});
    rig.reader->setDisk(DiskReading::sizes(1000, 500));
    rig.reader->setNetwork({{QStringLiteral("eth0"), {0, 0}}});
    const Vantora& m = *rig.monitor;
    const QByteArray line = "Error retrieving disk info: Permission denied\n";

    OutputCapture out(stdout);
    QVERIFY(out.capturing());
    QVERIFY(rig.start());
    QCOMPARE(out.text(), QByteArray());

    rig.reader->setDisk(DiskReading::failure(QStringLiteral("Permission denied")));
    for (int pass = 2; pass <= 6; ++pass) {
        rig.reader->setProcessorTicks(
            std::vector{ProcessorTicks{.user = 10 * pass, .idle = 10 * pass}});
        rig.reader->setNetwork({{QStringLiteral("eth0"), {quint64(1000 * (pass - 1)), 0}}});
        QVERIFY(rig.tick());
        // The line comes with its own pass, not later.
        QCOMPARE(out.text(), line.repeated(pass - 1));
        QCOMPARE(m.diskHistory().size(), 1);
        QCOMPARE(m.cpuHistory().size(), pass);
        QCOMPARE(m.cpuUsage(), 50.0);
        QCOMPARE(m.memoryHistory().size(), pass);
        QCOMPARE(m.networkStats(),
                 QList<NetworkStat>{NetworkStat(QStringLiteral("eth0"), 1000, 0)});
    }
    QCOMPARE(m.diskUsed(), 500u);

    rig.reader->setDisk(DiskReading::sizes(1000, 250));
    QVERIFY(rig.tick());
    QCOMPARE(m.diskUsed(), 750u);
    QCOMPARE(m.diskHistory().size(), 2);
    QCOMPARE(out.text(), line.repeated(5));
}

void tst_Faults::interfacesComingAndGoingByTheThousand()
{
    // 1,000 interfaces; each is listed two passes out of three, interface i
    // moving i + 1 bytes in and 1 out per second, so each pass every one of
    // them either appears, stays or vanishes.
    constexpr int interfaces = 1000;
    QStringList names;
    for (int i = 0; i < interfaces; ++i)
        names.append(QStringLiteral("veth%1").arg(i));
    auto listed = [](int i, int pass) { return (i + pass) % 3 != 0; };

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    QSet<QString> keysBefore;
    for (int pass = 1; pass <= 40; ++pass) {
        InterfaceCounters counters;
        for (int i = 0; i < interfaces; ++i)
            if (listed(i, pass))
                counters.insert(names[i], {quint64(pass) * quint64(i + 1), quint64(pass)});
        rig.reader->setNetwork(counters);
        QVERIFY(pass == 1 ? rig.start() : rig.tick());

        // Rates only for those listed in this pass and the one before.
        int expected = 0;
        for (int i = 0; i < interfaces; ++i)
            expected += pass > 1 && listed(i, pass) && listed(i, pass - 1) ? 1 : 0;
        QCOMPARE(m.networkStats().size(), expected);
        for (const NetworkStat& stat : m.networkStats()) {
            const int i = int(names.indexOf(stat.interfaceName()));
            QCOMPARE(stat, NetworkStat(names[i], quint64(i + 1), 1));
        }
        const QStringList keys = m.networkHistory().keys();
        const QSet<QString> keysNow(keys.cbegin(), keys.cend());
        QVERIFY(keysNow.contains(keysBefore));
        keysBefore = keysNow;
        for (const QList<NetworkStat>& series : m.networkHistory())
            QVERIFY(series.size() <= Vantora::maxHistory);
    }
    QCOMPARE(m.networkHistory().size(), interfaces);
    for (const QList<NetworkStat>& series : m.networkHistory())
        QCOMPARE(series.size(), Vantora::maxHistory);
}

void tst_Faults::goneInterfacesAreLetGoOnceTheirSeriesIsEmpty()
{
    // eth0 moves data every pass; wlan0 moves data once and then stays
    // listed, idle; every pass a new veth<p> appears, moves data in the pass
    // after and is gone the pass after that, like a short-lived container's.
    const QString eth = QStringLiteral("eth0");
    const QString wlan = QStringLiteral("wlan0");
    auto veth = [](int p) { return QStringLiteral("veth%1").arg(p); };
    constexpr int passes = 100;

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    for (int pass = 1; pass <= passes; ++pass) {
        InterfaceCounters counters;
        counters.insert(eth, {quint64(pass) * 100, 0});
        counters.insert(wlan, {pass >= 2 ? 7u : 0u, 0});
        counters.insert(veth(pass), {0, 0});
        if (pass > 1)
            counters.insert(veth(pass - 1), {5, 5});
        rig.reader->setNetwork(counters);
        QVERIFY(pass == 1 ? rig.start() : rig.tick());

        // A gone interface keeps its series until all of its records are
        // zeros: it moved data once, then gained a zero record a pass.
        for (int p = 1; p < pass - 1; ++p) {
            const bool kept = m.networkHistory().contains(veth(p));
            QVERIFY2(kept == (pass - p <= Vantora::maxHistory), qPrintable(veth(p)));
        }
        for (const QList<NetworkStat>& series : m.networkHistory())
            QVERIFY(series.size() <= Vantora::maxHistory);
    }
    // An idle interface that is still listed keeps its series.
    QVERIFY(m.networkHistory().contains(eth));
    QVERIFY(m.networkHistory().contains(wlan));
    QCOMPARE(m.networkHistory().value(wlan).last(), NetworkStat(wlan, 0, 0));

    // A failed listing, however long, lets nothing go.
    const QStringList keys = m.networkHistory().keys();
    rig.reader->setNetwork({});
    for (int pass = 0; pass < 2 * Vantora::maxHistory; ++pass)
        QVERIFY(rig.tick());
    QCOMPARE(m.networkHistory().keys(), keys);
}

void tst_Faults::processorsGoingOfflineKeepTheirPlaces_data()
{
    // Each pass: the processors listed, as user ticks since the previous
    // pass out of 100 (-1: not listed, offline).
    QTest::addColumn<QList<QList<int>>>("passes");

    QTest::newRow("one in the middle")
        << QList<QList<int>>{{0, 0, 0, 0},     {10, 20, 30, 40}, {10, 20, -1, 40},
                             {10, 20, -1, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}};
    QTest::newRow("the last one, whose line goes missing")
        << QList<QList<int>>{{0, 0, 0}, {10, 20, 30}, {10, 20}, {10, 20, 30}, {10, 20, 30}};
    QTest::newRow("the first two") << QList<QList<int>>{{0, 0, 0},    {10, 20, 30}, {-1, -1, 30},
                                                        {10, -1, 30}, {10, 20, 30}, {10, 20, 30}};
}

void tst_Faults::processorsGoingOfflineKeepTheirPlaces()
{
    QFETCH(QList<QList<int>>, passes);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    const qsizetype processors = passes.first().size();
    // Cumulative ticks; an offline processor's counters stand still.
    std::vector<ProcessorTicks> totals(static_cast<std::size_t>(processors));
    QList<qsizetype> lengths(processors, 0);
    QList<int> previous = passes.first();
    for (qsizetype p = 0; p < passes.size(); ++p) {
        std::vector<ProcessorTicks> ticks;
        for (qsizetype i = 0; i < passes[p].size(); ++i) {
            ProcessorTicks& t = totals[std::size_t(i)];
            if (passes[p][i] >= 0) {
                t.user += passes[p][i];
                t.idle += 100 - passes[p][i];
            }
            ticks.push_back(passes[p][i] >= 0 ? t : ProcessorTicks{.online = false});
        }
        rig.reader->setProcessorTicks(ticks);
        QVERIFY(p == 0 ? rig.start() : rig.tick());

        // Every processor keeps its place; one has a load when it was
        // listed at both ends of the interval, and only then grows its
        // series. The overall load is the mean over those.
        QCOMPARE(m.cpuCoreHistory().size(), processors);
        QCOMPARE(m.cpuCoreUsages().size(), processors);
        QCOMPARE(m.cpuCoreOnline().size(), processors);
        double sum = 0;
        int counted = 0;
        for (qsizetype i = 0; i < processors; ++i) {
            const bool online = i < passes[p].size() && passes[p][i] >= 0;
            const bool wasOnline = i < previous.size() && previous[i] >= 0;
            QCOMPARE(m.cpuCoreOnline()[i], online);
            if (online && (wasOnline || p == 0)) {
                const double expected = p == 0 ? 0.0 : double(passes[p][i]);
                QCOMPARE(m.cpuCoreUsages()[i], expected);
                QCOMPARE(m.cpuCoreHistory()[i].last().value(), expected);
                ++lengths[i];
                sum += expected;
                ++counted;
            } else {
                QVERIFY(std::isnan(m.cpuCoreUsages()[i]));
            }
            QCOMPARE(m.cpuCoreHistory()[i].size(), lengths[i]);
        }
        QCOMPARE(m.cpuUsage(), counted > 0 ? sum / counted : 0.0);
        QCOMPARE(m.cpuHistory().size(), p + 1);
        previous = passes[p];
    }
}

void tst_Faults::processorOfflineAndBackFromCapturedProcStat()
{
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    // This machine's 15 processors, read a second apart: all online, then
    // processor 13 offline for two readings, then back for two.
    QList<QList<double>> loads;
    for (int i = 1; i <= 5; ++i) {
        const QByteArray text =
            Fixture::read(QStringLiteral("proc-stat-hotplug-%1-captured").arg(i));
        QVERIFY(!text.isEmpty());
        rig.reader->setProcessorTicks(ProcStatParser::parse(text));
        QVERIFY(i == 1 ? rig.start() : rig.tick());
        QCOMPARE(m.cpuCoreHistory().size(), 15);
        QCOMPARE(m.cpuCoreOnline()[13], i != 2 && i != 3);
        loads.append(m.cpuCoreUsages());
    }
    // Processor 13 has readings of the first pass and of the last only;
    // processor 14 stays 14 and keeps every reading.
    QCOMPARE(m.cpuCoreHistory()[13].size(), 2);
    QCOMPARE(m.cpuCoreHistory()[14].size(), 5);
    for (int pass = 1; pass < 5; ++pass) {
        QCOMPARE(std::isnan(loads[pass][13]), pass != 4);
        // No pass reads 0 for the others: the machine was busy throughout.
        double sum = 0;
        int counted = 0;
        for (qsizetype i = 0; i < 15; ++i) {
            if (i == 13 && pass != 4)
                continue;
            QVERIFY2(loads[pass][i] > 0, qPrintable(QStringLiteral("processor %1").arg(i)));
            sum += loads[pass][i];
            ++counted;
        }
        QCOMPARE(m.cpuHistory()[pass].value(), sum / counted);
    }
}

void tst_Faults::tickCountersWrappingPast2To32_data()
{
    QTest::addColumn<std::vector<ProcessorTicks>>("before");
    QTest::addColumn<std::vector<ProcessorTicks>>("after");
    QTest::addColumn<QList<double>>("perCore");

    // A 32-bit counter at 2^32 - 6 is -6 when read as signed.
    QTest::newRow("user wraps past 2^32")
        << std::vector{ProcessorTicks{.user = -6, .idle = 100}}
        << std::vector{ProcessorTicks{.user = 4, .idle = 110}} << QList<double>{50.0};
    QTest::newRow("every counter wraps past 2^32 at once")
        << std::vector{ProcessorTicks{.user = -10, .system = -20, .idle = -30, .nice = -40}}
        << std::vector{ProcessorTicks{.user = 10, .idle = 10}} << QList<double>{load(80, 120)};
    QTest::newRow("one processor past 2^31, the other past 2^32")
        << std::vector{ProcessorTicks{.user = 2147483647}, ProcessorTicks{.user = -1, .idle = 6}}
        << std::vector{ProcessorTicks{.user = -2147483647, .idle = 2},
                       ProcessorTicks{.user = 1, .idle = 8}}
        << QList<double>{50.0, 50.0};
}

void tst_Faults::tickCountersWrappingPast2To32()
{
    QFETCH(std::vector<ProcessorTicks>, before);
    QFETCH(std::vector<ProcessorTicks>, after);
    QFETCH(QList<double>, perCore);

    MonitorRig rig;
    rig.reader->setProcessorTicks(before);
    QVERIFY(rig.start());
    rig.reader->setProcessorTicks(after);
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->cpuCoreUsages(), perCore);
}

void tst_Faults::interfaceCounterThatWentDownCountsFromTheNewValue()
{
    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    rig.reader->setNetwork({{eth, {4294967000, 100}}});
    QVERIFY(rig.start());
    rig.reader->setNetwork({{eth, {4294967290, 200}}});
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, 290, 100)});

    // The received counter goes down (the interface was reset, or a reader
    // with 32-bit counters wrapped): no download that pass.
    rig.reader->setNetwork({{eth, {5, 300}}});
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, 0, 100)});
    // The next pass counts from the new value.
    rig.reader->setNetwork({{eth, {1005, 400}}});
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, 1000, 100)});
}

void tst_Faults::wallClockStepsLeaveRatesAlone_data()
{
    QTest::addColumn<std::chrono::milliseconds>("step");

    QTest::newRow("set back an hour") << std::chrono::milliseconds(-1h);
    QTest::newRow("set back by the pass itself") << std::chrono::milliseconds(-1s);
    QTest::newRow("a day ahead") << std::chrono::milliseconds(24h);
    QTest::newRow("a few milliseconds ahead, as NTP slews") << std::chrono::milliseconds(3ms);
    QTest::newRow("back to the epoch") << -std::chrono::duration_cast<std::chrono::milliseconds>(
        FakeClock().now().time_since_epoch());
}

void tst_Faults::wallClockStepsLeaveRatesAlone()
{
    QFETCH(std::chrono::milliseconds, step);

    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    const Vantora& m = *rig.monitor;
    rig.reader->setDisk(DiskReading::sizes(1000, 500));
    rig.reader->setNetwork({{eth, {1000, 0}}});
    QVERIFY(rig.start());
    rig.reader->setNetwork({{eth, {2000, 100}}});
    QVERIFY(rig.tick());
    QCOMPARE(m.networkStats(), QList<NetworkStat>{NetworkStat(eth, 1000, 100)});

    // The clock is set just before the next pass, a second later: the rates
    // cover that second.
    rig.clock->set(rig.clock->now() + step);
    const Clock::TimePoint stepped = rig.clock->now();
    rig.reader->setNetwork({{eth, {2500, 400}}});
    QVERIFY(rig.tick());
    QCOMPARE(m.networkStats(), QList<NetworkStat>{NetworkStat(eth, 500, 300)});
    rig.reader->setNetwork({{eth, {2542, 400}}});
    QVERIFY(rig.tick());
    QCOMPARE(m.networkStats(), QList<NetworkStat>{NetworkStat(eth, 42, 0)});

    // Records keep telling the time of day, stepped as it was.
    const QList<Sample>& disk = m.diskHistory();
    QCOMPARE(disk.size(), 4);
    QCOMPARE(disk[2].timestamp(), stepped + 1s);
    QCOMPARE(disk[3].timestamp(), stepped + 2s);
    QCOMPARE(disk[1].timestamp(), stepped - step);
}

void tst_Faults::ratesSpreadOverTheTimeThatPassed_data()
{
    QTest::addColumn<std::chrono::milliseconds>("elapsed");
    QTest::addColumn<quint64>("rxBytes");
    QTest::addColumn<quint64>("txBytes");
    QTest::addColumn<QList<NetworkStat>>("stats");

    const QString eth = QStringLiteral("eth0");
    // The wall clock was set in between, but no time passed: no rate can
    // be had, and the bytes are not counted again in the next pass.
    QTest::newRow("no time passed")
        << std::chrono::milliseconds(0) << 5000ull << 70ull << QList<NetworkStat>{};
    QTest::newRow("half a second") << std::chrono::milliseconds(500) << 5000ull << 70ull
                                   << QList<NetworkStat>{NetworkStat(eth, 10000, 140)};
    // The monitor stopped for a day: the bytes spread over the day.
    QTest::newRow("a day") << std::chrono::milliseconds(24h) << 86400ull * 7 << 86400ull * 3
                           << QList<NetworkStat>{NetworkStat(eth, 7, 3)};
    QTest::newRow("less than a byte a second over a day")
        << std::chrono::milliseconds(24h) << 86399ull << 0ull << QList<NetworkStat>{};
}

void tst_Faults::ratesSpreadOverTheTimeThatPassed()
{
    QFETCH(std::chrono::milliseconds, elapsed);
    QFETCH(quint64, rxBytes);
    QFETCH(quint64, txBytes);
    QFETCH(QList<NetworkStat>, stats);

    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    const Vantora& m = *rig.monitor;
    rig.reader->setNetwork({{eth, {1000, 1000}}});
    QVERIFY(rig.start());

    rig.reader->setNetwork({{eth, {1000 + rxBytes, 1000 + txBytes}}});
    if (elapsed == 0ms)
        QVERIFY(rig.passAt(rig.clock->now() + 1h));
    else
        QVERIFY(rig.passAfter(elapsed));
    QCOMPARE(m.networkStats(), stats);

    // The pass after is a plain one-second pass again.
    rig.reader->setNetwork({{eth, {1000 + rxBytes + 42, 1000 + txBytes}}});
    QVERIFY(rig.tick());
    QCOMPARE(m.networkStats(), QList<NetworkStat>{NetworkStat(eth, 42, 0)});
}

void tst_Faults::hugeByteCountsFormat_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("2^64 - 1") << u64max << QStringLiteral("16.00 EiB");
    QTest::newRow("2^63, just past the signed range") << two63 << QStringLiteral("8.00 EiB");
    QTest::newRow("2^63 - 1, the largest signed count") << two63 - 1 << QStringLiteral("8.00 EiB");
    QTest::newRow("2^62") << two62 << QStringLiteral("4.00 EiB");
}

void tst_Faults::hugeByteCountsFormat()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(Vantora::humanReadableBytes(bytes), text);
}

void tst_Faults::hugeFiguresPublishWithoutOverflow_data()
{
    QTest::addColumn<MemoryReading>("memory");
    QTest::addColumn<quint64>("memoryUsed");
    QTest::addColumn<DiskReading>("disk");
    QTest::addColumn<quint64>("diskUsed");
    QTest::addColumn<double>("diskPercent");
    // Free space as published: what is available, never more than the size.
    QTest::addColumn<quint64>("diskFree");

    QTest::newRow("everything at 2^64 - 1, all of it free")
        << MemoryReading{u64max, u64max, 0, 1} << 0ull << DiskReading::sizes(u64max, u64max) << 0ull
        << 0.0 << u64max;
    QTest::newRow("nothing free at 2^64 - 1")
        << MemoryReading{u64max, 0, 0, 4096} << u64max << DiskReading::sizes(u64max, 0) << u64max
        << 100.0 << 0ull;
    QTest::newRow("more free than there is, around 2^63")
        << MemoryReading{two63, two62, two62 + 1, 1} << 0ull << DiskReading::sizes(two63, u64max)
        << 0ull << 0.0 << two63;
    QTest::newRow("half of 2^63 used")
        << MemoryReading{two63, two62, 0, 1} << two62 << DiskReading::sizes(two63, two62) << two62
        << 50.0 << two62;
    // Used and available add up past 2^64: the share is still a half.
    QTest::newRow("used and available each 2^64 - 1")
        << MemoryReading{u64max, 0, 0, 1} << u64max << DiskReading::sizes(u64max, 0, u64max)
        << u64max << 50.0 << u64max;
    // Free and reclaimable pages whose byte count would not fit in 64 bits
    // are more than any total: nothing is used.
    QTest::newRow("page counts times page size past 2^64")
        << MemoryReading{two63, two62, two62, 4096} << 0ull << DiskReading::sizes(1, 1) << 0ull
        << 0.0 << 1ull;
    QTest::newRow("free plus reclaimable pages past 2^64")
        << MemoryReading{two63, two63, two63, 1} << 0ull << DiskReading::sizes(1, 1) << 0ull << 0.0
        << 1ull;
}

void tst_Faults::hugeFiguresPublishWithoutOverflow()
{
    QFETCH(MemoryReading, memory);
    QFETCH(quint64, memoryUsed);
    QFETCH(DiskReading, disk);
    QFETCH(quint64, diskUsed);
    QFETCH(double, diskPercent);
    QFETCH(quint64, diskFree);

    MonitorRig rig;
    rig.reader->setMemory(memory);
    rig.reader->setDisk(disk);
    QVERIFY(rig.start());
    const Vantora& m = *rig.monitor;
    QCOMPARE(m.memoryTotal(), memory.physicalBytes);
    QCOMPARE(m.memoryUsed(), memoryUsed);
    const double memoryPercent = m.memoryHistory().last().value();
    QVERIFY2(memoryPercent >= 0.0 && memoryPercent <= 100.0,
             qPrintable(QString::number(memoryPercent)));
    if (memoryUsed == 0)
        QCOMPARE(memoryPercent, 0.0);
    QCOMPARE(m.diskTotal(), *disk.sizeBytes);
    QCOMPARE(m.diskFree(), diskFree);
    QCOMPARE(m.diskUsed(), diskUsed);
    QCOMPARE(m.diskHistory().last().value(), diskPercent);
    // The formatter takes whatever was published.
    for (const quint64 figure : {m.memoryUsed(), m.memoryFree(), m.memoryTotal(), m.diskUsed(),
                                 m.diskFree(), m.diskTotal()})
        QVERIFY(!Vantora::humanReadableBytes(figure).isEmpty());
}

void tst_Faults::hugeCountersGiveSaneRates_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<quint64>("rx");

    // 2^64 - 1 is 2^64 as a double: a quotient that reaches 2^64 is no rate.
    QTest::newRow("0 to 2^64 - 1 in a second") << 1 << false << 0ull;
    QTest::newRow("0 to 2^64 - 1 in two seconds") << 2 << true << two63;
}

void tst_Faults::hugeCountersGiveSaneRates()
{
    QFETCH(int, seconds);
    QFETCH(bool, listed);
    QFETCH(quint64, rx);

    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    rig.reader->setNetwork({{eth, {0, 0}}});
    QVERIFY(rig.start());
    rig.reader->setNetwork({{eth, {u64max, 0}}});
    QVERIFY(rig.passAfter(std::chrono::seconds(seconds)));
    if (listed)
        QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, rx, 0)});
    else
        QVERIFY(rig.monitor->networkStats().isEmpty());
}

QTEST_GUILESS_MAIN(tst_Faults)
#include "tst_faults.moc"
