// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The coarse history of the longer spans: intervals of 10 s, 60 s and
// 360 s on the monotonic clock, checked against means worked out directly
// from the readings, on the fake clock (hours of passes take no real time).

#include "FakeClock.h"
#include "MonitorRig.h"
#include "NetworkSpanFeed.h"
#include "SpanHistory.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <cmath>
#include <map>

using namespace std::chrono_literals;

namespace {

const SeriesKey cpuKey{SeriesGroup::Cpu, {}};

// A bucket worked out directly from the readings that fell in it.
struct Expected
{
    double sum = 0.0;
    double weight = 0.0;
    double peak = 0.0;
    quint32 readings = 0;
};

qint64 toIndex(Clock::SteadyTimePoint t, std::chrono::seconds width)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count() /
           std::chrono::duration_cast<std::chrono::nanoseconds>(width).count();
}

} // namespace

class tst_Spans : public QObject
{
    Q_OBJECT

private slots:
    void hoursOfPassesMatchDirectMeans_data();
    void hoursOfPassesMatchDirectMeans();
    void readingsLandInTheIntervalTheirTimeFallsIn_data();
    void readingsLandInTheIntervalTheirTimeFallsIn();
    void gapsStayEmpty();
    void goneSeriesAgeOutOfEverySpan();
    void restoredBucketsNeverReplaceLiveOnes();
    void monitorFeedsEverySeries();
    void ratesAreBytesOverSeconds();
    void wallClockStepChangesNothing();
    void heldZerosReadAsEveryReadingWritten_data();
    void heldZerosReadAsEveryReadingWritten();
    void goneInterfacesKeepTheirPastWithinABound();
};

void tst_Spans::hoursOfPassesMatchDirectMeans_data()
{
    QTest::addColumn<int>("jitterMs");
    QTest::newRow("on time") << 0;
    // Passes up to 450 ms late or early, as a busy machine runs them.
    QTest::newRow("late and early") << 450;
}

void tst_Spans::hoursOfPassesMatchDirectMeans()
{
    QFETCH(int, jitterMs);
    // Three hours and a quarter of passes, one a second on the fake clock,
    // each reading a value that wanders between 0 and 100.
    FakeClock clock;
    SpanHistory spans;
    QRandomGenerator random(17);
    std::array<std::map<qint64, Expected>, SeriesSpans::ringCount> expected;
    const Clock::SteadyTimePoint start = clock.steadyNow();
    constexpr int passes = 3 * 3600 + 900;
    for (int p = 0; p < passes; ++p) {
        const auto jitter = jitterMs
                                ? std::chrono::milliseconds(random.bounded(-jitterMs, jitterMs))
                                : std::chrono::milliseconds(0);
        const Clock::SteadyTimePoint t = start + std::chrono::seconds(p) + jitter;
        const double value = random.bounded(10001) / 100.0;
        spans.add(cpuKey, t, value);
        for (int r = 0; r < SeriesSpans::ringCount; ++r) {
            Expected& e = expected[r][toIndex(t, SeriesSpans::widths[r])];
            e.sum += value;
            e.weight += 1.0;
            e.peak = e.readings ? std::max(e.peak, value) : value;
            ++e.readings;
        }
    }
    for (int r = 0; r < SeriesSpans::ringCount; ++r) {
        const QList<SpanBucket> window = spans.window(cpuKey, r);
        QCOMPARE(window.size(), 30);
        const qint64 last = toIndex(spans.newest(), SeriesSpans::widths[r]);
        for (qsizetype i = 0; i < window.size(); ++i) {
            const SpanBucket& b = window[i];
            QCOMPARE(b.index, last - 29 + i);
            const Expected e = expected[r][b.index];
            QCOMPARE(b.readings, e.readings);
            QVERIFY(e.readings > 0);
            QVERIFY(std::abs(b.mean() - e.sum / e.weight) < 1e-9);
            QCOMPARE(b.peak, e.peak);
        }
    }
}

void tst_Spans::readingsLandInTheIntervalTheirTimeFallsIn_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<qint64>("tenSecondInterval");
    QTest::addColumn<qint64>("minuteInterval");
    // Times after a moment that starts a 360 s interval (so a 60 s and a
    // 10 s one too), and the intervals the reading then falls in, counted
    // from those that start there.
    QTest::newRow("on the boundary") << 0 << qint64(0) << qint64(0);
    QTest::newRow("just before it") << -1 << qint64(-1) << qint64(-1);
    QTest::newRow("a late pass, 9.999 s on") << 9999 << qint64(0) << qint64(0);
    QTest::newRow("10 s on") << 10000 << qint64(1) << qint64(0);
    QTest::newRow("59.999 s on") << 59999 << qint64(5) << qint64(0);
    QTest::newRow("a minute on") << 60000 << qint64(6) << qint64(1);
}

void tst_Spans::readingsLandInTheIntervalTheirTimeFallsIn()
{
    QFETCH(int, afterMs);
    QFETCH(qint64, tenSecondInterval);
    QFETCH(qint64, minuteInterval);
    // FakeClock's monotonic time starts on a multiple of 360 s.
    const Clock::SteadyTimePoint origin = FakeClock().steadyNow();
    SpanHistory spans;
    spans.add(cpuKey, origin + std::chrono::milliseconds(afterMs), 42.0);
    const SeriesSpans& series = *spans.find(cpuKey);
    const qint64 ten = toIndex(origin, 10s) + tenSecondInterval;
    const qint64 minute = toIndex(origin, 60s) + minuteInterval;
    QCOMPARE(series.newest(0), ten);
    QCOMPARE(series.at(0, ten).readings, 1u);
    QCOMPARE(series.at(0, ten).mean(), 42.0);
    QCOMPARE(series.at(1, minute).readings, 1u);
    QVERIFY(series.at(0, ten + 1).empty());
    QVERIFY(series.at(0, ten - 1).empty());
    // Once the next 10 s interval opens, the reading has moved on to the
    // wider ones and is counted there once.
    spans.add(cpuKey, origin + std::chrono::milliseconds(afterMs) + 10s, 0.0);
    for (int ring = 1; ring < SeriesSpans::ringCount; ++ring) {
        quint32 readings = 0;
        for (const SpanBucket& bucket : spans.window(cpuKey, ring))
            readings += bucket.readings;
        QCOMPARE(readings, 2u);
    }
}

void tst_Spans::gapsStayEmpty()
{
    // Readings at 0..9 s and again at 40..49 s: the 20 s between are two
    // empty intervals, not a line drawn from one side to the other.
    FakeClock clock;
    const Clock::SteadyTimePoint t0 = clock.steadyNow();
    SpanHistory spans;
    for (int s = 0; s < 10; ++s)
        spans.add(cpuKey, t0 + std::chrono::seconds(s), 10.0);
    for (int s = 40; s < 50; ++s)
        spans.add(cpuKey, t0 + std::chrono::seconds(s), 50.0);
    const QList<SpanBucket> window = spans.window(cpuKey, 0);
    QCOMPARE(window[29].mean(), 50.0);
    QVERIFY(window[28].empty());
    QVERIFY(window[27].empty());
    QVERIFY(window[26].empty());
    QCOMPARE(window[25].mean(), 10.0);
    QCOMPARE(window[25].readings, 10u);
    QVERIFY(window[24].empty());
    // The minute holds both sides' readings and nothing for the gap.
    const SpanBucket minute = spans.window(cpuKey, 1).constLast();
    QCOMPARE(minute.readings, 20u);
    QCOMPARE(minute.mean(), 30.0);
    QCOMPARE(minute.peak, 50.0);
}

void tst_Spans::goneSeriesAgeOutOfEverySpan()
{
    // Four processors, then two: the other two stop reading and go once
    // all they read is older than three hours. So does an interface.
    FakeClock clock;
    const Clock::SteadyTimePoint t0 = clock.steadyNow();
    SpanHistory spans;
    const SeriesKey eth{SeriesGroup::Download, QStringLiteral("eth0")};
    spans.addEach(SeriesGroup::Core, {1, 2, 3, 4}, t0);
    spans.add(eth, t0, 100.0, 1.0);
    const SeriesKey third{SeriesGroup::Core, QStringLiteral("2")};
    // Their last readings started a 360 s interval, which stays in the
    // three hours' window until 30 intervals later.
    for (int s = 1; s < 3 * 3600; ++s) {
        spans.addEach(SeriesGroup::Core, {1, 2}, t0 + std::chrono::seconds(s));
        QVERIFY2(spans.find(third), qPrintable(QString::number(s)));
    }
    QVERIFY(spans.find(eth));
    spans.addEach(SeriesGroup::Core, {1, 2}, t0 + std::chrono::seconds(3 * 3600));
    QVERIFY(!spans.find(third));
    QVERIFY(!spans.find({SeriesGroup::Core, QStringLiteral("3")}));
    QVERIFY(!spans.find(eth));
    QVERIFY(spans.find({SeriesGroup::Core, QStringLiteral("1")}));
    // A processor coming back starts afresh.
    spans.addEach(SeriesGroup::Core, {1, 2, 7}, t0 + std::chrono::seconds(3 * 3600 + 1));
    QCOMPARE(spans.window(third, 0).constLast().mean(), 7.0);
    QCOMPARE(spans.window(third, 0).constLast().readings, 1u);
}

void tst_Spans::restoredBucketsNeverReplaceLiveOnes()
{
    BucketRing ring;
    ring.add(100, 10.0, 1.0);
    ring.add(101, 20.0, 1.0);
    ring.restore(SpanBucket{101, 99.0, 1.0, 99.0, 1}); // the same interval: live wins
    ring.restore(SpanBucket{95, 50.0, 2.0, 30.0, 2});  // an older one, not held: put back
    ring.restore(SpanBucket{71, 1.0, 1.0, 1.0, 1});    // older than the 30 held: dropped
    QCOMPARE(ring.at(101).mean(), 20.0);
    QCOMPARE(ring.at(95).mean(), 25.0);
    QCOMPARE(ring.at(95).peak, 30.0);
    QVERIFY(ring.at(71).empty());
    QCOMPARE(ring.newest(), 101);
    // A restored newer interval makes the older ones fall out of the ring.
    ring.restore(SpanBucket{140, 5.0, 1.0, 5.0, 1});
    QCOMPARE(ring.newest(), 140);
    QVERIFY(ring.at(101).empty());
    QVERIFY(ring.at(95).empty());
    ring.add(100, 1.0, 1.0);
    QVERIFY(ring.at(100).empty());

    // A saved bucket's number can be anything. One 15 × 2^32 intervals on
    // shares its slot and the low half of its number with 140: it is an
    // interval of its own, and so is every one past the newest.
    const qint64 far = 140 + 15 * (qint64(1) << 32);
    QVERIFY(ring.at(far).empty());
    ring.restore(SpanBucket{far, 8.0, 1.0, 8.0, 1});
    QCOMPARE(ring.newest(), far);
    QCOMPARE(ring.at(far).readings, 1u);
    QCOMPARE(ring.at(far).mean(), 8.0);
    QVERIFY(ring.at(far + 30).empty());
}

void tst_Spans::monitorFeedsEverySeries()
{
    // 25 passes, 1 s apart from a 10 s boundary: the 10 s intervals hold
    // the means of the very readings that the histories hold.
    MonitorRig rig;
    auto feed = [&](int p) {
        const qint32 busy = p * (p - 1) / 2; // loads 0, 1, 2, ... percent
        rig.reader->setProcessorTicks(
            std::vector{ProcessorTicks{.user = busy, .idle = 100 * p - busy},
                        ProcessorTicks{.system = 2 * busy, .idle = 100 * p - 2 * busy}});
        rig.reader->setMemory(MemoryReading{100, static_cast<quint64>(100 - p), 0, 1});
        rig.reader->setDisk(DiskReading::sizes(100, static_cast<quint64>(100 - 2 * p)));
    };
    feed(1);
    QVERIFY(rig.start());
    for (int p = 2; p <= 25; ++p) {
        feed(p);
        QVERIFY(rig.tick());
    }
    const Vantora& m = *rig.monitor;
    const SpanHistory& spans = m.spans();
    auto check = [&](const SeriesKey& key, const QList<Sample>& history) {
        // History record i (of the last 25 passes) was read at second i.
        const QList<SpanBucket> window = spans.window(key, 0);
        for (int b = 0; b < 3; ++b) {
            double sum = 0, peak = 0;
            int n = 0;
            for (qsizetype i = 0; i < history.size(); ++i) {
                const qsizetype second = i + (25 - history.size());
                if (second / 10 == b) {
                    sum += history[i].value();
                    peak = std::max(peak, history[i].value());
                    ++n;
                }
            }
            const SpanBucket& got = window[27 + b];
            QCOMPARE(int(got.readings), n);
            QVERIFY(std::abs(got.mean() - sum / n) < 1e-9);
            QCOMPARE(got.peak, peak);
        }
    };
    check({SeriesGroup::Cpu, {}}, m.cpuHistory());
    check({SeriesGroup::Core, QStringLiteral("0")}, m.cpuCoreHistory()[0]);
    check({SeriesGroup::Core, QStringLiteral("1")}, m.cpuCoreHistory()[1]);
    check({SeriesGroup::Memory, {}}, m.memoryHistory());
    check({SeriesGroup::Disk, QStringLiteral("/")}, m.diskHistory());
}

void tst_Spans::ratesAreBytesOverSeconds()
{
    // 1 s passes moving 100, 200, 300 bytes, then one 4 s late moving
    // 4000: the 10 s interval's mean is 4600 bytes over 7 s, its peak the
    // 1000 B/s of the late pass. An interface listed but idle adds zeros;
    // one that went away adds nothing, and having moved nothing, its series
    // go with it.
    MonitorRig rig;
    const QString eth = QStringLiteral("eth0"), idle = QStringLiteral("idle0");
    quint64 bytes = 0;
    rig.reader->setNetwork({{eth, {0, 0}}, {idle, {5, 5}}});
    QVERIFY(rig.start()); // second 0: nothing to compare with, 0 over 0 s
    for (quint64 moved : {100, 200, 300}) {
        bytes += moved;
        rig.reader->setNetwork({{eth, {bytes, 0}}, {idle, {5, 5}}});
        QVERIFY(rig.tick());
    }
    bytes += 4000;
    rig.reader->setNetwork({{eth, {bytes, 0}}});
    QVERIFY(rig.passAfter(4000ms)); // second 7
    const SpanHistory& spans = rig.monitor->spans();
    const SpanBucket got = spans.window({SeriesGroup::Download, eth}, 0).constLast();
    QCOMPARE(got.readings, 5u);
    QCOMPARE(got.weight, 7.0);
    QCOMPARE(got.mean(), 4600.0 / 7.0);
    QCOMPARE(got.peak, 1000.0);
    QCOMPARE(spans.window({SeriesGroup::Upload, eth}, 0).constLast().mean(), 0.0);
    QVERIFY(!spans.find({SeriesGroup::Download, idle}));
    QVERIFY(!spans.find({SeriesGroup::Upload, idle}));
    // The group's total, the series with no name, adds up each pass.
    const SpanBucket total = spans.window({SeriesGroup::Download, {}}, 0).constLast();
    QCOMPARE(total.readings, 5u);
    QCOMPARE(total.mean(), 4600.0 / 7.0);
    QCOMPARE(total.peak, 1000.0);
}

void tst_Spans::wallClockStepChangesNothing()
{
    // The wall clock set an hour back, then two hours ahead, between
    // passes one second apart: each pass lands in the interval of its
    // monotonic time, so the 10 s intervals fill one reading a second.
    MonitorRig rig;
    rig.reader->setMemory(MemoryReading{100, 50, 0, 1});
    QVERIFY(rig.start());
    for (int p = 1; p < 20; ++p) {
        if (p == 5)
            rig.clock->set(rig.clock->now() - 1h);
        if (p == 12)
            rig.clock->set(rig.clock->now() + 2h);
        QVERIFY(rig.tick());
    }
    const QList<SpanBucket> window = rig.monitor->spans().window({SeriesGroup::Memory, {}}, 0);
    QCOMPARE(window[28].readings, 10u);
    QCOMPARE(window[29].readings, 10u);
    QVERIFY(window[27].empty());
    QCOMPARE(window[29].mean(), 50.0);
}

void tst_Spans::heldZerosReadAsEveryReadingWritten_data()
{
    QTest::addColumn<int>("movingPercent");
    QTest::addColumn<int>("churnPercent");
    QTest::addColumn<int>("readPercent");
    // Chances per pass: an interface moves data; one comes or goes; the
    // history is read mid-interval.
    QTest::newRow("quiet, never read") << 1 << 0 << 0;
    QTest::newRow("quiet, read now and then") << 2 << 0 << 30;
    QTest::newRow("coming and going") << 5 << 40 << 10;
    QTest::newRow("busy, read every pass") << 60 << 10 << 100;
}

void tst_Spans::heldZerosReadAsEveryReadingWritten()
{
    QFETCH(int, movingPercent);
    QFETCH(int, churnPercent);
    QFETCH(int, readPercent);
    // Half an hour of passes a second apart (with jitter and a few late
    // ones) over 40 interfaces. One history is fed each interface's
    // reading at every pass; the other through the feed, which holds the
    // zeros back. Once settled, every interval of every series reads the
    // same in both.
    QRandomGenerator random(quint32(movingPercent * 10000 + churnPercent * 100 + readPercent));
    FakeClock clock;
    SpanHistory direct, fed;
    NetworkSpanFeed feed;
    InterfaceCounters present, last;
    // The interfaces that went, at some pass, having moved nothing so far.
    QSet<QString> wentQuiet;
    for (int i = 0; i < 30; ++i)
        present.insert(QStringLiteral("veth%1").arg(i), {});
    Clock::SteadyTimePoint t = clock.steadyNow();
    const SeriesGroup download = SeriesGroup::Download, upload = SeriesGroup::Upload;
    for (int p = 0; p < 1800; ++p) {
        t += std::chrono::milliseconds(random.bounded(600, 1400));
        if (random.bounded(100) < 2)
            t += std::chrono::seconds(random.bounded(2, 40));
        const double elapsed = 1.0 + random.bounded(-300, 300) / 1000.0;
        if (random.bounded(100) < churnPercent) {
            const QString name = QStringLiteral("veth%1").arg(random.bounded(40));
            if (!present.remove(name))
                present.insert(name, {});
        }
        if (random.bounded(1000) < 3)
            present.clear(); // a failed listing
        QList<NetworkStat> moved;
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            if (random.bounded(100) < movingPercent)
                moved.append(NetworkStat(it.key(), random.bounded(1, 5000),
                                         random.bounded(2) ? random.bounded(1, 50) : 0));
        }
        double rxTotal = 0.0, txTotal = 0.0;
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            double rx = 0.0, tx = 0.0;
            for (const NetworkStat& s : moved) {
                if (s.interfaceName() == it.key()) {
                    rx = static_cast<double>(s.rxBps());
                    tx = static_cast<double>(s.txBps());
                }
            }
            direct.add({download, it.key()}, t, rx, elapsed);
            direct.add({upload, it.key()}, t, tx, elapsed);
            rxTotal += rx;
            txTotal += tx;
        }
        if (!present.isEmpty()) {
            direct.add({download, QString()}, t, rxTotal, elapsed);
            direct.add({upload, QString()}, t, txTotal, elapsed);
        }
        feed.add(fed, moved, present, present.keys() != last.keys() || p == 0, t, elapsed);
        // (An empty listing may be a failed one: nothing goes with it.)
        for (auto it = last.cbegin(); it != last.cend() && !present.isEmpty(); ++it) {
            if (present.contains(it.key()))
                continue;
            const SeriesSpans* rx = direct.find({download, it.key()});
            const SeriesSpans* tx = direct.find({upload, it.key()});
            if (rx && rx->quiet() && tx && tx->quiet())
                wentQuiet.insert(it.key());
        }
        last = present;
        if (random.bounded(100) < readPercent)
            feed.settle(fed);
    }
    feed.settle(fed);

    // The feed lets go of an interface that went having moved nothing:
    // one that never came back has no series, one that did has one that
    // starts afresh, without the zeros from before. Every other series is
    // there and reads the same.
    for (const auto& [key, spans] : fed.series())
        QVERIFY2(direct.find(key), qPrintable(SeriesGroups::name(key.group) + u' ' + key.name));
    for (const auto& [key, spans] : direct.series()) {
        const SeriesSpans* got = fed.find(key);
        const bool afresh = wentQuiet.contains(key.name);
        if (!got && afresh && !present.contains(key.name))
            continue;
        QVERIFY2(got, qPrintable(SeriesGroups::name(key.group) + u' ' + key.name));
        for (int r = 0; r < SeriesSpans::ringCount; ++r) {
            const qint64 last = SeriesSpans::indexAt(r, direct.newest());
            for (qint64 i = last - BucketRing::count + 1; i <= last; ++i) {
                const SpanBucket want = spans.at(r, i);
                const SpanBucket have = got->at(r, i);
                const QByteArray where = (SeriesGroups::name(key.group) + u' ' + key.name + u' ' +
                                          QString::number(r) + u' ' + QString::number(i))
                                             .toUtf8();
                if (afresh) {
                    // Only zeros are missing.
                    QVERIFY2(have.readings <= want.readings, where.constData());
                    QVERIFY2(have.sum == want.sum, where.constData());
                    QVERIFY2(have.empty() || have.peak == want.peak, where.constData());
                    continue;
                }
                QVERIFY2(have.readings == want.readings, where.constData());
                if (want.empty())
                    continue;
                QVERIFY2(have.sum == want.sum, where.constData());
                QVERIFY2(have.peak == want.peak, where.constData());
                // The weights are added in another order.
                QVERIFY2(std::abs(have.weight - want.weight) < 1e-9, where.constData());
            }
        }
    }
}

void tst_Spans::goneInterfacesKeepTheirPastWithinABound()
{
    // A container host: pairs of veths made and removed, one of each
    // moving data once, the other nothing. Once gone, the quiet ones cost
    // nothing; of those that moved, the last 256 to go keep their past,
    // the first to go let go first. One that comes back is not counted
    // among the gone, and eth0, there throughout, stays.
    FakeClock clock;
    Clock::SteadyTimePoint t = clock.steadyNow();
    SpanHistory spans;
    NetworkSpanFeed feed;
    const SeriesGroup download = SeriesGroup::Download, upload = SeriesGroup::Upload;
    InterfaceCounters present{{QStringLiteral("eth0"), {}}};
    const auto pass = [&](const QList<NetworkStat>& moved) {
        t += 1s;
        feed.add(spans, moved, present, true, t, 1.0);
    };
    const auto held = [&](const QString& name) {
        const bool rx = spans.find({download, name}), tx = spans.find({upload, name});
        return rx && tx ? 1 : !rx && !tx ? 0 : -1;
    };
    const auto makeAndRemove = [&](const QString& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            const QString busy = prefix + QStringLiteral("busy%1").arg(i);
            const QString idle = prefix + QStringLiteral("idle%1").arg(i);
            present.insert(busy, {});
            present.insert(idle, {});
            pass({NetworkStat(busy, 1000, 10)});
            present.remove(busy);
            present.remove(idle);
            pass({});
        }
    };
    pass({});
    makeAndRemove(QStringLiteral("a"), 300);
    const int first = 300 - int(NetworkSpanFeed::keptGone);
    for (int i = 0; i < 300; ++i) {
        QCOMPARE(held(QStringLiteral("aidle%1").arg(i)), 0);
        QCOMPARE(held(QStringLiteral("abusy%1").arg(i)), i >= first ? 1 : 0);
    }
    QCOMPARE(spans.window({download, QStringLiteral("abusy299")}, 1).constLast().peak, 1000.0);
    QCOMPARE(spans.window({download, QString()}, 1).constLast().peak, 1000.0);

    // abusy299 comes back; 256 more go: every other one of the first
    // round is let go, it stays.
    present.insert(QStringLiteral("abusy299"), {});
    pass({});
    makeAndRemove(QStringLiteral("b"), int(NetworkSpanFeed::keptGone));
    QCOMPARE(held(QStringLiteral("abusy299")), 1);
    QCOMPARE(held(QStringLiteral("abusy298")), 0);
    QCOMPARE(held(QStringLiteral("bbusy0")), 1);
    QCOMPARE(held(QStringLiteral("eth0")), 1);
    // What is held: eth0, abusy299, the last 256 gone and the totals.
    QCOMPARE(spans.series().size(), std::size_t(2 * (2 + NetworkSpanFeed::keptGone) + 2));
}

QTEST_GUILESS_MAIN(tst_Spans)
#include "tst_spans.moc"
