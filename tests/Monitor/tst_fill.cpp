// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor filled with readings of the time before it was made (as a
// server kept another machine's): every history full at once with the
// loads and rates a pass would have worked out, the longer spans too, and
// the live passes going on from the last reading without a bar twice;
// counters that went back, gaps, missing figures and readings that cannot
// go behind newer ones. Fake readings and a fake clock throughout.

#include "DiskActivitySampler.h"
#include "MonitorRig.h"
#include "PastReading.h"
#include "PressureSampler.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// To a millionth: a load is a quotient of ticks.
QList<double> values(const QList<Sample>& samples)
{
    QList<double> out;
    for (const Sample& s : samples)
        out.append(std::round(s.value() * 1e6) / 1e6);
    return out;
}

QList<quint64> received(const QList<NetworkStat>& series)
{
    QList<quint64> out;
    for (const NetworkStat& s : series)
        out.append(s.rxBps());
    return out;
}

// One processor, memory, "/", eth0, sda and the stall times of a machine,
// as cumulative counters that each step moves on.
class PastMachine
{
public:
    explicit PastMachine(Clock::TimePoint start) : m_at(start) {}

    // The reading `step` later, after that many seconds at `load` percent
    // busy with `rx` bytes a second received and `read` bytes a second read
    // from sda, memory `used` percent and every resource stalled `stall`
    // percent of the time.
    PastReading next(std::chrono::seconds step, double load, quint64 rx, quint64 read = 0,
                     double used = 50.0, double stall = 0.0)
    {
        m_at += step;
        const auto seconds = static_cast<double>(step.count());
        const auto busy = static_cast<qint32>(std::lround(load * seconds));
        m_ticks.user += busy;
        m_ticks.idle += static_cast<qint32>(100 * step.count()) - busy;
        m_rx += static_cast<quint64>(static_cast<double>(rx) * seconds);
        m_read += static_cast<quint64>(static_cast<double>(read) * seconds);
        m_stall += static_cast<quint64>(std::llround(stall / 100.0 * seconds * 1e6));
        PastReading r;
        r.takenAt = m_at;
        r.processors = std::vector{m_ticks};
        r.memory = MemoryReading{
            1000 * 4096, static_cast<quint64>(std::lround(10.0 * (100 - used))), 0, 4096, 200, 50};
        r.rootFileSystem = DiskReading::sizes(100, 40);
        r.network = {{QStringLiteral("eth0"), {m_rx, 0, true}}};
        r.setPart(std::optional(DiskCounters{{QStringLiteral("sda"), {m_read, 0}}}));
        r.setPart(std::optional(PressureReading{m_stall, m_stall, m_stall}));
        return r;
    }
    Clock::TimePoint at() const { return m_at; }
    ProcessorTicks ticks() const { return m_ticks; }
    quint64 rx() const { return m_rx; }

private:
    Clock::TimePoint m_at;
    ProcessorTicks m_ticks;
    quint64 m_rx = 1'000'000;
    quint64 m_read = 0;
    quint64 m_stall = 0;
};

// Waits, bounded, until the fill's updates have landed: the network's comes
// from the background thread, after the others.
bool landed(MonitorRig& rig)
{
    return rig.published(1);
}

} // namespace

class tst_Fill : public QObject
{
    Q_OBJECT

private slots:
    void fillsEveryHistoryAtOnce();
    void fillsTheLongerSpans();
    void livePassesGoOnFromTheLastReading();
    void countersThatWentBackAndGaps();
    void missingFiguresStayAbsent();
    void passesOverWhatCannotGoBehind();
};

void tst_Fill::fillsEveryHistoryAtOnce()
{
    // 31 readings a second apart, up to a second ago: the first starts the
    // differences, the other 30 are the bars.
    MonitorRig rig;
    QSignalSpy cpuSignals(rig.monitor.get(), &Vantora::cpuHistoryChanged);
    PastMachine past(rig.clock->now() - 32s);
    QList<PastReading> readings{past.next(1s, 0, 0)};
    QList<double> loads, memory;
    QList<quint64> rates;
    QList<Clock::TimePoint> times;
    for (int i = 1; i <= 30; ++i) {
        loads.append(i * 3.0);
        memory.append(20.0 + i);
        rates.append(1000u * static_cast<quint64>(i));
        readings.append(
            past.next(1s, i * 3.0, 1000u * static_cast<quint64>(i), 500, 20.0 + i, 10.0));
        times.append(past.at());
    }
    rig.monitor->fill(readings);
    QVERIFY(landed(rig));

    const Vantora& m = *rig.monitor;
    QCOMPARE(values(m.cpuHistory()), loads);
    QCOMPARE(values(m.cpuCoreHistory().value(0)), loads);
    QCOMPARE(m.cpuUsage(), 90.0);
    QCOMPARE(values(m.memoryHistory()), memory);
    QCOMPARE(values(m.diskHistory()), QList<double>(30, 60.0));
    QCOMPARE(values(m.section<SwapSampler>()->snapshot().history), QList<double>(30, 75.0));
    QCOMPARE(received(m.networkHistory().value(QStringLiteral("eth0"))), rates);
    QCOMPARE(
        m.section<DiskActivitySampler>()->snapshot().history.value(QStringLiteral("sda")).size(),
        30);
    QCOMPARE(m.section<DiskActivitySampler>()
                 ->snapshot()
                 .history.value(QStringLiteral("sda"))
                 .constLast()
                 .readBps,
             500u);
    QCOMPARE(values(m.section<PressureSampler>()->snapshot().cpuHistory), QList<double>(30, 10.0));
    QVERIFY(m.cpuAvailable() && m.memoryAvailable() && m.diskAvailable() &&
            m.section<PressureSampler>()->snapshot().available &&
            m.section<SwapSampler>()->snapshot().available &&
            m.section<DiskActivitySampler>()->snapshot().available);
    // Stamped with the times they were read, not now.
    for (qsizetype i = 0; i < 30; ++i)
        QCOMPARE(m.cpuHistory()[i].timestamp(), times[i]);
    // One update: each signal once, not once a reading.
    QCOMPARE(cpuSignals.count(), 1);
    // The 10 s intervals of the last 30 s hold them.
    const QList<SpanBucket> window = m.spans().window({SeriesGroup::Cpu, {}}, 0);
    int readingsHeld = 0;
    for (const SpanBucket& b : window)
        readingsHeld += static_cast<int>(b.readings);
    QCOMPARE(readingsHeld, 30);
}

void tst_Fill::fillsTheLongerSpans()
{
    // Three hours at one reading each 360 s: every interval of the longest
    // span holds its interval's load and rate.
    MonitorRig rig;
    PastMachine past(rig.clock->now() - 31 * 360s);
    QList<PastReading> readings{past.next(360s, 0, 0)};
    for (int i = 1; i <= 30; ++i)
        readings.append(past.next(360s, i, 100u * static_cast<quint64>(i)));
    rig.monitor->fill(readings);
    QVERIFY(landed(rig));
    const SpanHistory& spans = rig.monitor->spans();
    const QList<SpanBucket> cpu = spans.window({SeriesGroup::Cpu, {}}, 2);
    const QList<SpanBucket> download = spans.window({SeriesGroup::Download, {}}, 2);
    QCOMPARE(cpu.size(), 30);
    for (int b = 0; b < 30; ++b) {
        QCOMPARE(cpu[b].readings, 1u);
        QCOMPARE(cpu[b].mean(), b + 1.0);
        QCOMPARE(download[b].mean(), 100.0 * (b + 1));
        // A rate weighs the seconds it covers.
        QCOMPARE(download[b].weight, 360.0);
    }
}

void tst_Fill::livePassesGoOnFromTheLastReading()
{
    // The last reading a second before the first pass, for which the
    // reader has nothing yet (another machine's first reply on its way):
    // that pass adds no bar. The next one, a second later, adds one, its
    // load and rate the differences with the last reading.
    MonitorRig rig;
    PastMachine past(rig.clock->now() - 32s);
    QList<PastReading> readings;
    for (int i = 0; i <= 30; ++i)
        readings.append(past.next(1s, 20, 1000));
    rig.monitor->fill(readings);
    QVERIFY(landed(rig));
    const Sample oldest = rig.monitor->cpuHistory().first();

    const int reads = rig.reader->networkReadCount();
    rig.monitor->startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return rig.reader->networkReadCount() > reads; }, 5000));
    ProcessorTicks ticks = past.ticks();
    ticks.user += 140;
    ticks.idle += 60;
    rig.reader->setProcessorTicks(std::vector{ticks});
    rig.reader->setNetwork({{QStringLiteral("eth0"), {past.rx() + 5000, 0, true}}});
    QVERIFY(rig.tick());
    const Vantora& m = *rig.monitor;
    QCOMPARE(m.cpuHistory().size(), 30);
    QCOMPARE(m.cpuHistory().constLast().value(), 70.0);
    QVERIFY(m.cpuHistory().first().id() != oldest.id()); // the oldest bar went
    QCOMPARE(values(m.cpuHistory()).count(70.0), 1);
    const QList<NetworkStat> eth = m.networkHistory().value(QStringLiteral("eth0"));
    QCOMPARE(eth.size(), 30);
    QCOMPARE(eth.constLast().rxBps(), 2500u);
    QCOMPARE(eth[28].rxBps(), 1000u);
    QCOMPARE(m.networkStats().size(), 1);
}

void tst_Fill::countersThatWentBackAndGaps()
{
    MonitorRig rig;
    PastMachine past(rig.clock->now() - 60s);
    QList<PastReading> readings{past.next(1s, 0, 0), past.next(1s, 10, 100),
                                past.next(1s, 20, 200)};
    // The host rebooted: its counters start again from near nothing. No
    // traffic for that step, not a burst.
    PastReading rebooted = past.next(1s, 30, 300);
    rebooted.network = {{QStringLiteral("eth0"), {7, 0, true}}};
    readings.append(rebooted);
    PastReading after = past.next(1s, 40, 400);
    after.network = {{QStringLiteral("eth0"), {7 + 400, 0, true}}};
    readings.append(after);
    // Ten minutes missing from the store: the reading after the gap only
    // starts the differences again, and the one after it is a bar.
    past.next(600s, 99, 99'999);
    PastReading resumed = past.next(1s, 99, 99'999);
    resumed.continues = false;
    resumed.network = {{QStringLiteral("eth0"), {50'000, 0, true}}};
    readings.append(resumed);
    PastReading last = past.next(1s, 50, 0);
    last.network = {{QStringLiteral("eth0"), {50'000 + 500, 0, true}}};
    readings.append(last);

    rig.monitor->fill(readings);
    QVERIFY(landed(rig));
    QCOMPARE(values(rig.monitor->cpuHistory()), (QList<double>{10, 20, 30, 40, 50}));
    QCOMPARE(received(rig.monitor->networkHistory().value(QStringLiteral("eth0"))),
             (QList<quint64>{100, 200, 0, 400, 500}));
}

void tst_Fill::missingFiguresStayAbsent()
{
    // A host without pressure, disks, swap or network figures, whose
    // processors are missing from one reading: that reading adds no CPU bar,
    // and the next one's load spans both seconds.
    MonitorRig rig;
    PastMachine past(rig.clock->now() - 10s);
    QList<PastReading> readings;
    for (int i = 0; i < 5; ++i) {
        PastReading r = past.next(1s, i == 3 ? 0 : 10.0 * i, 0);
        r.setPart<PressureReading>(std::nullopt);
        r.setPart<DiskCounters>(std::nullopt);
        r.network.clear();
        r.memory->swapTotalBytes = 0;
        r.memory->swapFreeBytes = 0;
        if (i == 3)
            r.processors.reset();
        readings.append(r);
    }
    rig.monitor->fill(readings);
    QVERIFY(QTest::qWaitFor([&] { return !rig.monitor->memoryHistory().isEmpty(); }, 5000));
    const Vantora& m = *rig.monitor;
    QCOMPARE(values(m.cpuHistory()), (QList<double>{10, 20, 20}));
    QCOMPARE(m.memoryHistory().size(), 4);
    QVERIFY(m.section<SwapSampler>()->snapshot().history.isEmpty());
    QVERIFY(m.section<PressureSampler>()->snapshot().cpuHistory.isEmpty());
    QVERIFY(!m.section<PressureSampler>()->snapshot().available);
    QVERIFY(m.section<DiskActivitySampler>()->snapshot().history.isEmpty());
    QVERIFY(!m.section<DiskActivitySampler>()->snapshot().available);
    QVERIFY(m.networkHistory().isEmpty());
}

void tst_Fill::passesOverWhatCannotGoBehind()
{
    // Readings out of order, and one twice: each time once, in order.
    MonitorRig rig;
    PastMachine past(rig.clock->now() - 10s);
    const PastReading a = past.next(1s, 0, 0), b = past.next(1s, 10, 0), c = past.next(1s, 20, 0),
                      d = past.next(1s, 30, 0);
    rig.monitor->fill({a, b, b, d, c});
    QVERIFY(landed(rig));
    QCOMPARE(values(rig.monitor->cpuHistory()), (QList<double>{10, 25}));

    // A second fill, and one after a live reading, change nothing: the
    // next pass adds its one bar alone.
    ProcessorTicks ticks = past.ticks();
    rig.monitor->fill({past.next(1s, 40, 0), past.next(1s, 50, 0)});
    ticks.user += 100;
    rig.reader->setProcessorTicks(std::vector{ticks});
    rig.reader->setNetwork({{QStringLiteral("eth0"), {past.rx(), 0, true}}});
    QVERIFY(rig.passAfter(0ms));
    QCOMPARE(values(rig.monitor->cpuHistory()), (QList<double>{10, 25, 100}));

    MonitorRig live;
    live.reader->setProcessorTicks(std::vector{ProcessorTicks{.user = 1, .idle = 1}});
    QVERIFY(live.start());
    live.monitor->fill({a, b, c});
    live.reader->setProcessorTicks(std::vector{ProcessorTicks{.user = 2, .idle = 2}});
    QVERIFY(live.tick());
    QCOMPARE(values(live.monitor->cpuHistory()), (QList<double>{0, 50}));
}

QTEST_GUILESS_MAIN(tst_Fill)
#include "tst_fill.moc"
