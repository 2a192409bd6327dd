// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor told which interfaces count: those are read at every pass,
// the others at the last pass of each 10 s interval. Each case runs beside
// a monitor that reads every interface at every pass, on the same counters
// and the same fake clock, and checks that the counted figures are the
// same, that the others' histories gain the right means in the right
// places, and that their coarse intervals hold the same bytes.

#include "MonitorRig.h"

#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString eth0 = QStringLiteral("eth0");
const QString veth0 = QStringLiteral("veth0");
const QString wlan0 = QStringLiteral("wlan0");

QList<quint64> received(const QList<NetworkStat>& series)
{
    QList<quint64> out;
    for (const NetworkStat& s : series)
        out.append(s.rxBps());
    return out;
}

quint64 receivedBy(const QList<NetworkStat>& stats, const QString& name)
{
    for (const NetworkStat& s : stats) {
        if (s.interfaceName() == name)
            return s.rxBps();
    }
    return 0;
}

// Two monitors on the same counters: `all` reads every interface at every
// pass, `some` is told to read only eth0 so.
struct Beside
{
    MonitorRig all;
    MonitorRig some;
    InterfaceCounters counters{{eth0, {0, 0, true}}, {veth0, {0, 0, false}}};

    Beside()
    {
        some.reader->setNetworkInPart(true);
        some.monitor->setEveryPassInterfaces(QSet<QString>{eth0});
    }
    void set()
    {
        all.reader->setNetwork(counters);
        some.reader->setNetwork(counters);
    }
    void move(const QString& name, quint64 bytes)
    {
        const auto found = counters.find(name);
        if (found == counters.end())
            return;
        found->rx += bytes;
        found->tx += bytes / 2;
    }
    bool start(std::chrono::milliseconds offset)
    {
        all.clock->pass(offset);
        some.clock->pass(offset);
        set();
        return all.start() && some.start();
    }
    bool tick()
    {
        set();
        return all.tick() && some.tick();
    }
};

const SpanBucket bucketOf(const Vantora& m, SeriesGroup group, const QString& name, qint64 index)
{
    const SeriesSpans* series = m.spans().find({group, name});
    return series ? series->at(0, index) : SpanBucket{};
}

} // namespace

class tst_CountedInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void uncountedInterfacesGainMeansInPlace_data();
    void uncountedInterfacesGainMeansInPlace();
    void aChangeOfTheSetReadsEveryInterfaceAtTheNextPass_data();
    void aChangeOfTheSetReadsEveryInterfaceAtTheNextPass();
    void theListingChangesWithAFullRead_data();
    void theListingChangesWithAFullRead();
    void aFailingReadOfTheSetReadsEveryInterface();
};

void tst_CountedInterfaces::uncountedInterfacesGainMeansInPlace_data()
{
    // Bytes received in the second before each pass, over and over; the
    // first pass that many milliseconds into a 10 s interval.
    QTest::addColumn<QList<quint64>>("counted");
    QTest::addColumn<QList<quint64>>("uncounted");
    QTest::addColumn<int>("offset");

    QTest::newRow("both steady") << QList<quint64>{500} << QList<quint64>{1000} << 0;
    QTest::newRow("uncounted bursts every 7 s, first pass mid-interval")
        << QList<quint64>{500} << QList<quint64>{7000, 0, 0, 0, 0, 0, 0} << 3000;
    QTest::newRow("counted idle, uncounted quiet then busy")
        << QList<quint64>{0} << QList<quint64>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1234} << 0;
    QTest::newRow("both bursty, first pass the last of its interval")
        << QList<quint64>{100, 0, 900} << QList<quint64>{0, 0, 0, 0, 5000} << 9500;
}

void tst_CountedInterfaces::uncountedInterfacesGainMeansInPlace()
{
    QFETCH(QList<quint64>, counted);
    QFETCH(QList<quint64>, uncounted);
    QFETCH(int, offset);

    Beside b;
    QVERIFY(b.start(std::chrono::milliseconds(offset)));
    const auto listing = b.some.monitor->interfaces();
    QCOMPARE(listing, (QStringList{eth0, veth0}));

    // What the uncounted series must hold: a record a pass, those between
    // two full reads all of the mean over them.
    QList<quint64> expected;
    quint64 bytesSinceRead = 0;
    int passesSinceRead = 0;
    quint64 lastMean = 0;
    int fullReads = b.some.reader->networkReadCount();
    for (int pass = 1; pass <= 45; ++pass) {
        b.move(eth0, counted[(pass - 1) % counted.size()]);
        const quint64 bytes = uncounted[(pass - 1) % uncounted.size()];
        b.move(veth0, bytes);
        bytesSinceRead += bytes;
        ++passesSinceRead;
        QVERIFY(b.tick());

        // The counted interface's figures are those of a monitor that
        // reads everything at every pass.
        QCOMPARE(receivedBy(b.some.monitor->networkStats(), eth0),
                 receivedBy(b.all.monitor->networkStats(), eth0));
        QCOMPARE(received(b.some.monitor->networkHistory().value(eth0)),
                 received(b.all.monitor->networkHistory().value(eth0)));
        QCOMPARE(b.some.monitor->interfaces(), listing);

        // Every interface is read at the last pass of each interval.
        const int at = offset + pass * 1000;
        const bool full = at % 10000 >= 9000;
        QCOMPARE(b.some.reader->networkReadCount() - fullReads, full ? 1 : 0);
        fullReads = b.some.reader->networkReadCount();
        if (full) {
            lastMean = bytesSinceRead / quint64(passesSinceRead);
            if (lastMean > 0 || !expected.isEmpty()) {
                for (int i = 0; i < passesSinceRead; ++i)
                    expected.append(lastMean);
            }
            bytesSinceRead = 0;
            passesSinceRead = 0;
            while (expected.size() > Vantora::maxHistory)
                expected.removeFirst();
        }
        // Between its reads its series waits and its last rate stands.
        QCOMPARE(received(b.some.monitor->networkHistory().value(veth0)), expected);
        QCOMPARE(receivedBy(b.some.monitor->networkStats(), veth0), lastMean);
        // Read every pass from the first, it would have as many records as
        // the counted one: it does at each read.
        const auto& beside = b.all.monitor->networkHistory();
        if (full && beside.value(veth0).size() == beside.value(eth0).size()) {
            QCOMPARE(b.some.monitor->networkHistory().value(veth0).size(),
                     b.some.monitor->networkHistory().value(eth0).size());
        }
    }

    // Its coarse intervals hold the same bytes, and so does the total; the
    // counted interface's are the same readings. The last interval may be
    // open, with the uncounted interface not read in it yet.
    const Clock::SteadyTimePoint newest = b.all.monitor->spans().newest();
    const qint64 last = SeriesSpans::indexAt(0, newest) - 1;
    const qint64 firstIndex = last - 3;
    for (const SeriesGroup group : {SeriesGroup::Download, SeriesGroup::Upload}) {
        for (qint64 i = firstIndex; i <= last; ++i) {
            for (const QString& name : {veth0, QString()}) {
                const SpanBucket want = bucketOf(*b.all.monitor, group, name, i);
                const SpanBucket got = bucketOf(*b.some.monitor, group, name, i);
                QVERIFY(!want.empty() && !got.empty());
                QVERIFY2(std::abs(got.mean() - want.mean()) <= 1.0,
                         qPrintable(QStringLiteral("%1 %2 interval %3: %4, read every pass %5")
                                        .arg(SeriesGroups::name(group), name)
                                        .arg(i - firstIndex)
                                        .arg(got.mean())
                                        .arg(want.mean())));
                QCOMPARE(got.weight, want.weight);
            }
            const SpanBucket want = bucketOf(*b.all.monitor, group, eth0, i);
            const SpanBucket got = bucketOf(*b.some.monitor, group, eth0, i);
            QCOMPARE(got.sum, want.sum);
            QCOMPARE(got.peak, want.peak);
        }
    }
}

void tst_CountedInterfaces::aChangeOfTheSetReadsEveryInterfaceAtTheNextPass_data()
{
    QTest::addColumn<std::optional<QSet<QString>>>("next");
    QTest::addColumn<bool>("partial");

    QTest::newRow("all interfaces") << std::optional<QSet<QString>>() << false;
    QTest::newRow("another one too") << std::optional<QSet<QString>>({eth0, veth0}) << true;
    QTest::newRow("another one instead") << std::optional<QSet<QString>>({veth0}) << true;
}

void tst_CountedInterfaces::aChangeOfTheSetReadsEveryInterfaceAtTheNextPass()
{
    QFETCH(std::optional<QSet<QString>>, next);
    QFETCH(bool, partial);

    Beside b;
    QVERIFY(b.start(0ms));
    for (int pass = 1; pass <= 3; ++pass) {
        b.move(veth0, 300 * pass);
        QVERIFY(b.tick());
    }
    QVERIFY(b.some.monitor->networkHistory().value(veth0).isEmpty());
    const int fullReads = b.some.reader->networkReadCount();

    // The next pass reads everything: veth0's series gains the mean of
    // the four passes since its last reading.
    b.some.monitor->setEveryPassInterfaces(next);
    b.move(veth0, 1200);
    QVERIFY(b.tick());
    QCOMPARE(b.some.reader->networkReadCount(), fullReads + 1);
    QCOMPARE(received(b.some.monitor->networkHistory().value(veth0)),
             (QList<quint64>{750, 750, 750, 750}));
    QCOMPARE(receivedBy(b.some.monitor->networkStats(), veth0), 750u);

    // From then on it is read at every pass, as the monitor beside does.
    const int partialReads = b.some.reader->partialNetworkReadCount();
    for (int pass = 5; pass <= 8; ++pass) {
        b.move(veth0, 100 * pass);
        QVERIFY(b.tick());
        QCOMPARE(receivedBy(b.some.monitor->networkStats(), veth0), 100u * pass);
    }
    QCOMPARE(received(b.some.monitor->networkHistory().value(veth0)),
             (QList<quint64>{750, 750, 750, 750, 500, 600, 700, 800}));
    QCOMPARE(b.some.reader->networkReadCount(), fullReads + (partial ? 1 : 5));
    QCOMPARE(b.some.reader->partialNetworkReadCount(), partialReads + (partial ? 4 : 0));
}

void tst_CountedInterfaces::theListingChangesWithAFullRead_data()
{
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("come");
    QTest::addColumn<int>("seenAt");

    // Going or coming after the third pass; every interface is read at the
    // ninth.
    QTest::newRow("an uncounted one goes: seen at the next full read") << veth0 << QString() << 9;
    QTest::newRow("the counted one goes: seen at once") << eth0 << QString() << 4;
    QTest::newRow("one comes: seen at the next full read") << QString() << wlan0 << 9;
}

void tst_CountedInterfaces::theListingChangesWithAFullRead()
{
    QFETCH(QString, gone);
    QFETCH(QString, come);
    QFETCH(int, seenAt);

    Beside b;
    QVERIFY(b.start(0ms));
    QStringList listing{eth0, veth0};
    QCOMPARE(b.some.monitor->interfaces(), listing);
    for (int pass = 1; pass <= 12; ++pass) {
        b.move(eth0, 100);
        b.move(veth0, 100);
        if (pass == 4) {
            b.counters.remove(gone);
            if (!come.isEmpty())
                b.counters.insert(come, {5, 5, false});
        }
        QVERIFY(b.tick());
        if (pass == seenAt) {
            listing.removeOne(gone);
            if (!come.isEmpty())
                listing.append(come);
            listing.sort();
        }
        QCOMPARE(b.some.monitor->interfaces(), listing);
    }
    QCOMPARE(b.some.monitor->interfaces(), b.all.monitor->interfaces());
}

void tst_CountedInterfaces::aFailingReadOfTheSetReadsEveryInterface()
{
    Beside b;
    QVERIFY(b.start(0ms));
    for (int pass = 1; pass <= 3; ++pass) {
        b.move(eth0, 100);
        b.move(veth0, 400);
        QVERIFY(b.tick());
    }
    // The reading of eth0 alone fails at the fourth pass: that pass reads
    // every interface, and the next goes back to eth0 alone.
    const int fullReads = b.some.reader->networkReadCount();
    b.some.reader->setNetworkInPart(false);
    b.move(eth0, 100);
    b.move(veth0, 800);
    QVERIFY(b.tick());
    QCOMPARE(b.some.reader->networkReadCount(), fullReads + 1);
    QCOMPARE(received(b.some.monitor->networkHistory().value(veth0)),
             (QList<quint64>{500, 500, 500, 500}));
    QCOMPARE(receivedBy(b.some.monitor->networkStats(), eth0), 100u);

    b.some.reader->setNetworkInPart(true);
    for (int pass = 5; pass <= 9; ++pass) {
        b.move(eth0, 100);
        b.move(veth0, 200);
        QVERIFY(b.tick());
        QCOMPARE(receivedBy(b.some.monitor->networkStats(), eth0), 100u);
    }
    QCOMPARE(b.some.reader->networkReadCount(), fullReads + 2);
    QCOMPARE(received(b.some.monitor->networkHistory().value(veth0)),
             (QList<quint64>{500, 500, 500, 500, 200, 200, 200, 200, 200}));
    QCOMPARE(received(b.some.monitor->networkHistory().value(eth0)),
             received(b.all.monitor->networkHistory().value(eth0)));
}

QTEST_MAIN(tst_CountedInterfaces)
#include "tst_countedinterfaces.moc"
