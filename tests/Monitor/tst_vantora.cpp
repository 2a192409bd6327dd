// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor's behaviour through its public face: start and stop, the
// published properties and their signals, driven by fake readings and a fake
// clock, so no test waits real seconds.

#include "DiskActivitySampler.h"
#include "GroupsSampler.h"
#include "MonitorRig.h"
#include "PressureSampler.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

QList<double> values(const QList<Sample>& samples)
{
    QList<double> out;
    for (const Sample& s : samples)
        out.append(s.value());
    return out;
}

} // namespace

class tst_Vantora : public QObject
{
    Q_OBJECT

private slots:
    void recordsHaveIdentityButNetworkStatsCompareByValue();
    void startsIdleAndReadsNothing();
    void everyPublishedFieldIsAPropertyWithSignal();
    void startTakesAPassAtOnceThenOneASecond();
    void historiesKeepTheLatestThirty();
    void cpuLoads_data();
    void cpuLoads();
    void memoryFigures_data();
    void memoryFigures();
    void diskFigures_data();
    void diskFigures();
    void networkRatesAndHistory();
    void networkRatesTruncateAndIgnoreCountersThatWentDown_data();
    void networkRatesTruncateAndIgnoreCountersThatWentDown();
    void networkRatesOverTheTimesTheCountersWereTaken();
    void vanishedInterfaceKeepsItsSeries();
    void stopAndRestartKeepState();
    void secondStartLeavesTwoTimers();
    void eachWriteSignalsItsPropertyAndTheObject();
    void humanReadableBytes_data();
    void humanReadableBytes();
};

void tst_Vantora::recordsHaveIdentityButNetworkStatsCompareByValue()
{
    const auto t = Clock::TimePoint(1000s);
    const Sample a(t, 1.0), b(t, 1.0);
    QVERIFY(a.id() != b.id());
    QVERIFY(!a.id().isNull());
    // Random UUIDs as RFC 4122 defines them, whatever the random bits.
    for (const QUuid& id : {a.id(), b.id(), NetworkStat(QStringLiteral("lo0"), 0, 0).id()}) {
        QCOMPARE(id.version(), QUuid::Random);
        QCOMPARE(id.variant(), QUuid::DCE);
        QCOMPARE(QUuid::fromString(id.toString()), id);
    }
    const Sample copy = a;
    QCOMPARE(copy.id(), a.id());

    const NetworkStat x(QStringLiteral("eth0"), 10, 20);
    const NetworkStat same(QStringLiteral("eth0"), 10, 20);
    QVERIFY(x.id() != same.id());
    QCOMPARE(x, same);
    QVERIFY(!(x == NetworkStat(QStringLiteral("eth0"), 10, 21)));
    QVERIFY(!(x == NetworkStat(QStringLiteral("eth0"), 11, 20)));
    QVERIFY(!(x == NetworkStat(QStringLiteral("eth1"), 10, 20)));
    const NetworkStat copied = x;
    QCOMPARE(copied.id(), x.id());
    QCOMPARE(copied, x);
}

void tst_Vantora::startsIdleAndReadsNothing()
{
    MonitorRig rig;
    QCoreApplication::processEvents();
    const Vantora& m = *rig.monitor;
    QCOMPARE(rig.reader->readCount(), 0);
    QCOMPARE(rig.clock->activeTimers(), 0);
    QCOMPARE(m.cpuUsage(), 0.0);
    QVERIFY(m.cpuHistory().isEmpty());
    QVERIFY(m.cpuCoreUsages().isEmpty());
    QVERIFY(m.cpuCoreHistory().isEmpty());
    QCOMPARE(m.memoryUsed() + m.memoryFree() + m.memoryTotal(), 0u);
    QCOMPARE(m.diskUsed() + m.diskFree() + m.diskTotal(), 0u);
    QVERIFY(m.memoryHistory().isEmpty());
    QVERIFY(m.diskHistory().isEmpty());
    QVERIFY(m.networkStats().isEmpty());
    QVERIFY(m.networkHistory().isEmpty());
}

void tst_Vantora::everyPublishedFieldIsAPropertyWithSignal()
{
    const QStringList names = {"cpuUsage",     "cpuHistory",    "cpuCoreUsages", "cpuCoreHistory",
                               "memoryUsed",   "memoryFree",    "memoryTotal",   "memoryHistory",
                               "diskUsed",     "diskFree",      "diskTotal",     "diskHistory",
                               "networkStats", "networkHistory"};
    MonitorRig rig;
    const QMetaObject* meta = rig.monitor->metaObject();
    for (const QString& name : names) {
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        QVERIFY2(index >= 0, qPrintable(name));
        const QMetaProperty property = meta->property(index);
        QVERIFY2(property.hasNotifySignal(), qPrintable(name));
        QVERIFY2(property.read(rig.monitor.get()).isValid(), qPrintable(name));
    }
}

void tst_Vantora::startTakesAPassAtOnceThenOneASecond()
{
    MonitorRig rig;
    rig.reader->setProcessorTicks(std::vector{ProcessorTicks{}});
    rig.monitor->startMonitoring();
    // The pass's updates land from the event loop, not inside the call.
    QVERIFY(rig.monitor->cpuHistory().isEmpty());
    QVERIFY(rig.published(1));
    QCOMPARE(rig.monitor->cpuHistory().size(), 1);
    QCOMPARE(rig.clock->activeTimers(), 1);

    rig.clock->advance(999ms);
    QCoreApplication::processEvents();
    QCOMPARE(rig.monitor->cpuHistory().size(), 1);
    rig.clock->advance(1ms);
    QVERIFY(rig.published(2));
    QCOMPARE(rig.monitor->cpuHistory().size(), 2);
    rig.clock->advance(3000ms);
    QVERIFY(rig.published(5));
    QCOMPARE(rig.monitor->cpuHistory().size(), 5);
}

void tst_Vantora::historiesKeepTheLatestThirty()
{
    MonitorRig rig;
    // Pass p (1-based) reads p-1 busy ticks out of 100 on both processors,
    // p percent of memory and disk, and moves 100 * p bytes on one interface.
    auto feed = [&](int p) {
        const qint32 busy = p * (p - 1) / 2; // cumulative: loads 0, 1, 2, ...
        rig.reader->setProcessorTicks(
            std::vector{ProcessorTicks{.user = busy, .idle = 100 * p - busy},
                        ProcessorTicks{.system = busy, .idle = 100 * p - busy}});
        rig.reader->setMemory(MemoryReading{100, static_cast<quint64>(100 - p), 0, 1});
        rig.reader->setDisk(DiskReading::sizes(100, static_cast<quint64>(100 - p)));
        rig.reader->setNetwork({{QStringLiteral("eth0"), {quint64(50 * p * (p + 1)), 0}}});
    };
    feed(1);
    QVERIFY(rig.start());
    for (int p = 2; p <= 31; ++p) {
        feed(p);
        QVERIFY(rig.tick());
    }
    const Vantora& m = *rig.monitor;

    QList<double> cpuExpected, percentExpected;
    for (int p = 2; p <= 31; ++p) {
        cpuExpected.append((static_cast<double>(p - 1) / 100.0) * 100.0);
        percentExpected.append((static_cast<double>(p) / 100.0) * 100.0);
    }
    QCOMPARE(values(m.cpuHistory()), cpuExpected);
    QCOMPARE(m.cpuCoreHistory().size(), 2);
    for (const QList<Sample>& core : m.cpuCoreHistory())
        QCOMPARE(values(core), cpuExpected);
    QCOMPARE(values(m.memoryHistory()), percentExpected);
    QCOMPARE(values(m.diskHistory()), percentExpected);

    // The interface first moves data in pass 2, so its series holds 30
    // records once pass 31 is in: those of passes 2 to 31... then one more
    // pass drops the oldest.
    feed(32);
    QVERIFY(rig.tick());
    const QList<NetworkStat> series = m.networkHistory().value(QStringLiteral("eth0"));
    QCOMPARE(series.size(), 30);
    QCOMPARE(series.first().rxBps(), 300u); // pass 3: 100 * 3 bytes in one second
    QCOMPARE(series.last().rxBps(), 3200u);

    // However long it runs, a full series holds no more room than its
    // thirty: on a machine of a thousand processors, room that doubles
    // costs megabytes.
    for (int p = 33; p <= 90; ++p) {
        feed(p);
        QVERIFY(rig.tick());
    }
    QCOMPARE(m.cpuHistory().constLast().value(), 89.0 / 100.0 * 100.0);
    QVERIFY(m.cpuHistory().capacity() <= Vantora::maxHistory);
    for (const QList<Sample>& core : m.cpuCoreHistory()) {
        QCOMPARE(core.size(), Vantora::maxHistory);
        QCOMPARE(core.constFirst().value(), 60.0 / 100.0 * 100.0);
        QVERIFY2(core.capacity() <= Vantora::maxHistory,
                 qPrintable(QString::number(core.capacity())));
    }
}

void tst_Vantora::cpuLoads_data()
{
    QTest::addColumn<std::vector<ProcessorTicks>>("before");
    QTest::addColumn<std::vector<ProcessorTicks>>("after");
    QTest::addColumn<QList<double>>("perCore");
    QTest::addColumn<double>("overall");

    const auto zero = ProcessorTicks{};
    QTest::newRow("user and system count as busy")
        << std::vector{zero} << std::vector{ProcessorTicks{.user = 30, .system = 10, .idle = 60}}
        << QList<double>{40.0} << 40.0;
    QTest::newRow("nice counts as busy")
        << std::vector{zero} << std::vector{ProcessorTicks{.idle = 5, .nice = 5}}
        << QList<double>{50.0} << 50.0;
    QTest::newRow("overall is the plain mean, whatever the tick totals")
        << std::vector{zero, zero}
        << std::vector{ProcessorTicks{.user = 10}, ProcessorTicks{.idle = 990}}
        << QList<double>{100.0, 0.0} << 50.0;
    QTest::newRow("no ticks since the last reading read 0")
        << std::vector{ProcessorTicks{.user = 5, .system = 5, .idle = 5, .nice = 5}}
        << std::vector{ProcessorTicks{.user = 5, .system = 5, .idle = 5, .nice = 5}}
        << QList<double>{0.0} << 0.0;
    QTest::newRow("counters wrapping past 2^31 give the small difference")
        << std::vector{ProcessorTicks{.user = 2147483600, .idle = 2147483640}}
        << std::vector{ProcessorTicks{.user = -2147483596, .idle = -2147483556}}
        << QList<double>{50.0} << 50.0;
    QTest::newRow("a counter stepping back counts as no ticks")
        << std::vector{ProcessorTicks{.user = 100, .system = 100, .idle = 1000}}
        << std::vector{ProcessorTicks{.user = 150, .system = 100, .idle = 990}}
        << QList<double>{100.0} << 100.0;
}

void tst_Vantora::cpuLoads()
{
    QFETCH(std::vector<ProcessorTicks>, before);
    QFETCH(std::vector<ProcessorTicks>, after);
    QFETCH(QList<double>, perCore);
    QFETCH(double, overall);

    MonitorRig rig;
    rig.reader->setProcessorTicks(before);
    QVERIFY(rig.start());
    // The first reading has nothing to compare with: zeros, one per processor.
    QCOMPARE(rig.monitor->cpuUsage(), 0.0);
    QCOMPARE(rig.monitor->cpuCoreUsages(), QList<double>(qsizetype(before.size()), 0.0));

    rig.reader->setProcessorTicks(after);
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->cpuCoreUsages(), perCore);
    QCOMPARE(rig.monitor->cpuUsage(), overall);
    QCOMPARE(rig.monitor->cpuHistory().last().value(), overall);
    QCOMPARE(rig.monitor->cpuCoreHistory().size(), perCore.size());
    for (qsizetype i = 0; i < perCore.size(); ++i)
        QCOMPARE(rig.monitor->cpuCoreHistory()[i].last().value(), perCore[i]);
}

void tst_Vantora::memoryFigures_data()
{
    QTest::addColumn<MemoryReading>("reading");
    QTest::addColumn<quint64>("free");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<double>("percent");

    QTest::newRow("reclaimable pages count as free")
        << MemoryReading{800, 10, 15, 16} << 400ull << 400ull << 50.0;
    QTest::newRow("free and reclaimable fill all memory")
        << MemoryReading{800, 20, 30, 16} << 800ull << 0ull << 0.0;
    // MemAvailable above MemTotal: all of it free, none used.
    QTest::newRow("more free than memory reads as all free")
        << MemoryReading{800, 40, 30, 16} << 800ull << 0ull << 0.0;
}

void tst_Vantora::memoryFigures()
{
    QFETCH(MemoryReading, reading);
    QFETCH(quint64, free);
    QFETCH(quint64, used);
    QFETCH(double, percent);

    MonitorRig rig;
    rig.reader->setMemory(reading);
    QVERIFY(rig.start());
    QCOMPARE(rig.monitor->memoryFree(), free);
    QCOMPARE(rig.monitor->memoryUsed(), used);
    QCOMPARE(rig.monitor->memoryTotal(), reading.physicalBytes);
    QCOMPARE(values(rig.monitor->memoryHistory()), QList<double>{percent});
}

void tst_Vantora::diskFigures_data()
{
    QTest::addColumn<DiskReading>("reading");
    QTest::addColumn<bool>("published");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<double>("percent");

    QTest::newRow("no reserve: used is size less free")
        << DiskReading::sizes(800, 200) << true << 600ull << 75.0;
    // df's Used and Use%: the blocks kept for root are neither used nor
    // available, and the share leaves them out.
    QTest::newRow("root's reserve counts as neither")
        << DiskReading::sizes(1000, 300, 100) << true << 700ull << 700.0 / 800.0 * 100.0;
    // statvfs("/") on a build machine with most of its disk reserved:
    // 66053021 blocks, 61202663 free, 20233939 available, of 4096 bytes.
    QTest::newRow("a large reserve, as df -B1 / shows it")
        << DiskReading::sizes(66053021ull * 4096, 61202663ull * 4096, 20233939ull * 4096) << true
        << 19867066368ull << 19867066368.0 / (19867066368.0 + 82878214144.0) * 100.0;
    QTest::newRow("nothing available: all of the rest in use")
        << DiskReading::sizes(1000, 50, 0) << true << 950ull << 100.0;
    QTest::newRow("more free than size never goes negative")
        << DiskReading::sizes(800, 900, 100) << true << 0ull << 0.0;
    QTest::newRow("empty file system, no division")
        << DiskReading::sizes(0, 0, 0) << true << 0ull << 0.0;
    QTest::newRow("no free space in the answer")
        << DiskReading{quint64(800), {}, quint64(100)} << false << 0ull << 0.0;
    QTest::newRow("no available space in the answer")
        << DiskReading{quint64(800), quint64(200), {}} << false << 0ull << 0.0;
    QTest::newRow("no size in the answer")
        << DiskReading{{}, quint64(200), quint64(100)} << false << 0ull << 0.0;
}

void tst_Vantora::diskFigures()
{
    QFETCH(DiskReading, reading);
    QFETCH(bool, published);
    QFETCH(quint64, used);
    QFETCH(double, percent);

    MonitorRig rig;
    rig.reader->setDisk(reading);
    QVERIFY(rig.start());
    const Vantora& m = *rig.monitor;
    if (!published) {
        QCOMPARE(m.diskTotal() + m.diskFree() + m.diskUsed(), 0u);
        QVERIFY(m.diskHistory().isEmpty());
        return;
    }
    QCOMPARE(m.diskTotal(), *reading.sizeBytes);
    QCOMPARE(m.diskFree(), *reading.availableBytes);
    QCOMPARE(m.diskUsed(), used);
    QCOMPARE(values(m.diskHistory()), QList<double>{percent});
}

void tst_Vantora::networkRatesAndHistory()
{
    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    rig.reader->setNetwork({{eth, {100, 50}}});
    QVERIFY(rig.start());
    // An interface seen for the first time moves nothing yet.
    QVERIFY(rig.monitor->networkStats().isEmpty());
    QVERIFY(rig.monitor->networkHistory().isEmpty());

    // Two seconds later, 600 more bytes in and none out; the pause between
    // a stop and a restart counts in full.
    rig.monitor->stopMonitoring();
    rig.clock->advance(2000ms);
    rig.reader->setNetwork({{eth, {700, 50}}});
    QVERIFY(rig.start());
    QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, 300, 0)});
    QCOMPARE(rig.monitor->networkHistory().keys(), QStringList{eth});
    QList<NetworkStat> series = rig.monitor->networkHistory().value(eth);
    QCOMPARE(series.size(), 1);
    // The record in the history is the very one in the current list.
    QCOMPARE(series.first().id(), rig.monitor->networkStats().first().id());

    // Nothing moves: the interface leaves the list and its series gains a
    // fresh zero record.
    QVERIFY(rig.tick());
    QVERIFY(rig.monitor->networkStats().isEmpty());
    series = rig.monitor->networkHistory().value(eth);
    QCOMPARE(series.size(), 2);
    QCOMPARE(series.last(), NetworkStat(eth, 0, 0));
    QVERIFY(series.last().id() != series.first().id());

    // Two interfaces moving data are both listed, in any order.
    rig.reader->setNetwork({{eth, {1700, 50}}, {QStringLiteral("wlan0"), {0, 0}}});
    QVERIFY(rig.tick());
    rig.reader->setNetwork({{eth, {1800, 60}}, {QStringLiteral("wlan0"), {7, 0}}});
    QVERIFY(rig.tick());
    QList<NetworkStat> stats = rig.monitor->networkStats();
    std::sort(stats.begin(), stats.end(), [](const NetworkStat& a, const NetworkStat& b) {
        return a.interfaceName() < b.interfaceName();
    });
    QCOMPARE(stats, (QList<NetworkStat>{NetworkStat(eth, 100, 10),
                                        NetworkStat(QStringLiteral("wlan0"), 7, 0)}));
    QCOMPARE(rig.monitor->networkHistory().value(eth).size(), 4);
    QCOMPARE(rig.monitor->networkHistory().value(QStringLiteral("wlan0")).size(), 1);
}

void tst_Vantora::networkRatesTruncateAndIgnoreCountersThatWentDown_data()
{
    QTest::addColumn<ByteCounters>("before");
    QTest::addColumn<ByteCounters>("after");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<quint64>("rx");
    QTest::addColumn<quint64>("tx");

    // Over two seconds.
    QTest::newRow("5 bytes in 2 s is 2 B/s")
        << ByteCounters{0, 0} << ByteCounters{5, 0} << true << 2ull << 0ull;
    QTest::newRow("1 byte in 2 s is nothing")
        << ByteCounters{0, 0} << ByteCounters{1, 0} << false << 0ull << 0ull;
    QTest::newRow("1 byte in, 10 out: listed for the upload")
        << ByteCounters{0, 0} << ByteCounters{1, 10} << true << 0ull << 5ull;
    QTest::newRow("received counter went down, sent still counts")
        << ByteCounters{1000, 1000} << ByteCounters{10, 1400} << true << 0ull << 200ull;
    QTest::newRow("32-bit counter wrapped")
        << ByteCounters{4294967290, 0} << ByteCounters{5, 0} << false << 0ull << 0ull;
    // 40 Gbit/s, 5 GB a second: 64-bit counters passing 2^32 and more.
    QTest::newRow("64-bit counters past 2^32 at 40 Gbit/s")
        << ByteCounters{4294967290, 1ull << 40} << ByteCounters{14294967290, (1ull << 40) + 10}
        << true << 5000000000ull << 5ull;
}

void tst_Vantora::networkRatesTruncateAndIgnoreCountersThatWentDown()
{
    QFETCH(ByteCounters, before);
    QFETCH(ByteCounters, after);
    QFETCH(bool, listed);
    QFETCH(quint64, rx);
    QFETCH(quint64, tx);

    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    rig.reader->setNetwork({{eth, before}});
    QVERIFY(rig.start());
    rig.monitor->stopMonitoring();
    rig.clock->advance(2000ms);
    rig.reader->setNetwork({{eth, after}});
    QVERIFY(rig.start());
    if (listed)
        QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, rx, tx)});
    else
        QVERIFY(rig.monitor->networkStats().isEmpty());
}

void tst_Vantora::networkRatesOverTheTimesTheCountersWereTaken()
{
    // Counters that another machine's replies carry, taken 4 s apart
    // whatever the passes' own times.
    MonitorRig rig;
    const QString eth = QStringLiteral("eth0");
    const auto t0 = rig.clock->steadyNow() - 500ms;
    rig.reader->setNetwork({{eth, {0, 0}}});
    rig.reader->setNetworkTakenAt(t0);
    QVERIFY(rig.start());
    rig.reader->setNetwork({{eth, {4000, 400}}});
    rig.reader->setNetworkTakenAt(t0 + 4000ms);
    QVERIFY(rig.tick());
    const QList<NetworkStat> rates{NetworkStat(eth, 1000, 100)};
    QCOMPARE(rig.monitor->networkStats(), rates);

    // No newer counters for two passes: they publish nothing (the next
    // pass's is the one published after), the rates shown stay, the series
    // gains no copies of them, and the next counters count over the whole
    // gap.
    QVERIFY(rig.tickUnpublished());
    QVERIFY(rig.tickUnpublished());
    rig.reader->setNetwork({{eth, {10000, 400}}});
    rig.reader->setNetworkTakenAt(t0 + 7000ms);
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(eth, 2000, 0)});
    QCOMPARE(rig.monitor->networkHistory().value(eth),
             (QList<NetworkStat>{rates.first(), NetworkStat(eth, 2000, 0)}));
}

void tst_Vantora::vanishedInterfaceKeepsItsSeries()
{
    MonitorRig rig;
    const QString usb = QStringLiteral("usb0");
    rig.reader->setNetwork({{usb, {0, 0}}});
    QVERIFY(rig.start());
    rig.reader->setNetwork({{usb, {1000, 0}}});
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->networkHistory().value(usb).size(), 1);

    rig.reader->setNetwork({});
    for (int i = 0; i < 40; ++i)
        QVERIFY(rig.tick());
    const QList<NetworkStat> series = rig.monitor->networkHistory().value(usb);
    QCOMPARE(series.size(), 30);
    for (const NetworkStat& s : series)
        QCOMPARE(s, NetworkStat(usb, 0, 0));

    // Back again: its old counters were forgotten, so one quiet pass first.
    rig.reader->setNetwork({{usb, {5000, 0}}});
    QVERIFY(rig.tick());
    QVERIFY(rig.monitor->networkStats().isEmpty());
    rig.reader->setNetwork({{usb, {6000, 0}}});
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->networkStats(), QList<NetworkStat>{NetworkStat(usb, 1000, 0)});
    QCOMPARE(rig.monitor->networkHistory().value(usb).size(), 30);
}

void tst_Vantora::stopAndRestartKeepState()
{
    MonitorRig rig;
    rig.reader->setProcessorTicks(std::vector{ProcessorTicks{}});
    rig.monitor->stopMonitoring(); // before any start: harmless
    QVERIFY(rig.start());
    QVERIFY(rig.tick());
    rig.monitor->stopMonitoring();
    rig.monitor->stopMonitoring();
    QCOMPARE(rig.clock->activeTimers(), 0);

    const int reads = rig.reader->readCount();
    rig.clock->advance(5000ms);
    QCoreApplication::processEvents();
    QCOMPARE(rig.reader->readCount(), reads);
    QCOMPARE(rig.monitor->cpuHistory().size(), 2);

    // A restart's first reading spans the whole pause.
    rig.reader->setProcessorTicks(std::vector{ProcessorTicks{.user = 300, .idle = 200}});
    QVERIFY(rig.start());
    QCOMPARE(rig.monitor->cpuHistory().size(), 3);
    QCOMPARE(rig.monitor->cpuUsage(), 60.0);
}

void tst_Vantora::secondStartLeavesTwoTimers()
{
    MonitorRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.start());
    QCOMPARE(rig.clock->activeTimers(), 2);
    rig.clock->advance(1000ms);
    QVERIFY(rig.published(4)); // two starts, then one tick of each timer

    rig.monitor->stopMonitoring();
    QCOMPARE(rig.clock->activeTimers(), 1);
    rig.clock->advance(1000ms);
    QVERIFY(rig.published(5)); // the first timer goes on alone
}

void tst_Vantora::eachWriteSignalsItsPropertyAndTheObject()
{
    MonitorRig rig;
    rig.reader->setProcessorTicks(std::vector{ProcessorTicks{}, ProcessorTicks{}});
    rig.reader->setMemory(MemoryReading{800, 10, 15, 16, 1000, 400});
    rig.reader->setDisk(DiskReading::sizes(800, 200));
    // A new interface, disk and file system, so that the lists of names
    // change too.
    rig.reader->setNetwork({{QStringLiteral("eth0"), ByteCounters{.physical = true}}});
    rig.reader->setDiskCounters(DiskCounters{{QStringLiteral("sda"), {}}});
    rig.reader->setPressure(PressureReading{});
    rig.reader->setDataFileSystems(QStringList{QStringLiteral("/")});

    const QMetaObject* meta = rig.monitor->metaObject();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        spies.push_back(
            std::make_unique<QSignalSpy>(rig.monitor.get(), meta->property(i).notifySignal()));
    // And the sections that publish one snapshot each.
    const Vantora& m = *rig.monitor;
    const std::pair<const char*, const SectionSampler*> sections[] = {
        {"swap", m.section<SwapSampler>()},
        {"diskActivity", m.section<DiskActivitySampler>()},
        {"pressure", m.section<PressureSampler>()},
        {"groups", m.section<GroupsSampler>()}};
    std::vector<std::unique_ptr<QSignalSpy>> sectionSpies;
    for (const auto& [name, section] : sections)
        sectionSpies.push_back(
            std::make_unique<QSignalSpy>(section, &SectionSampler::snapshotChanged));
    QSignalSpy changed(rig.monitor.get(), &Vantora::changed);
    std::vector<int> seenBy(spies.size(), 0);
    int order = 0;
    // Each property signal comes with its object-wide signal, and the new
    // value is already readable when they arrive: a group's first signal
    // finds the whole group written.
    QObject::connect(rig.monitor.get(), &Vantora::memoryFreeChanged, rig.monitor.get(), [&] {
        QCOMPARE(rig.monitor->memoryFree(), 400u);
        QCOMPARE(rig.monitor->memoryTotal(), 800u);
        QVERIFY(!rig.monitor->memoryHistory().isEmpty());
    });
    QObject::connect(rig.monitor.get(), &Vantora::diskTotalChanged, rig.monitor.get(), [&] {
        QCOMPARE(rig.monitor->diskUsed(), 600u);
        QVERIFY(!rig.monitor->diskHistory().isEmpty());
    });
    QObject::connect(rig.monitor.get(), &Vantora::changed, rig.monitor.get(), [&] { ++order; });

    QVERIFY(rig.start());
    int total = 0;
    // Left alone by a first pass: the chosen file system is the user's, and
    // "/" was mounted all along.
    const QStringList silent = {"diskMountPoint", "diskMounted"};
    for (std::size_t i = 0; i < spies.size(); ++i) {
        const char* name = meta->property(meta->propertyOffset() + int(i)).name();
        QVERIFY2(spies[i]->count() == (silent.contains(name) ? 0 : 1), name);
        total += spies[i]->count();
    }
    // A pressure share needs two readings, but the first one shows that
    // pressure can be read.
    for (std::size_t i = 0; i < sectionSpies.size(); ++i) {
        QVERIFY2(sectionSpies[i]->count() == 1, sections[i].first);
        total += sectionSpies[i]->count();
    }
    QCOMPARE(changed.count(), total);
    QCOMPARE(order, total);
}

void tst_Vantora::humanReadableBytes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero still says something") << 0ull << QStringLiteral("0 bytes");
    QTest::newRow("a mebibyte is 1024 * 1024") << 1048576ull << QStringLiteral("1.00 MiB");
    QTest::newRow("a million bytes is less than a mebibyte")
        << 1000000ull << QStringLiteral("976.56 KiB");
    QTest::newRow("gibibytes") << 3ull * 1024 * 1024 * 1024 / 2 << QStringLiteral("1.50 GiB");
}

void tst_Vantora::humanReadableBytes()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(Vantora::humanReadableBytes(bytes), text);
    QCOMPARE(Vantora::humanReadableBytes(bytes), text);
}

QTEST_GUILESS_MAIN(tst_Vantora)
#include "tst_vantora.moc"
