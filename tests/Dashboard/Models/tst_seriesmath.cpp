// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The numbers that the dashboard draws: the network totals and histories
// over the counted interfaces, the disk rates over all disks or one, and
// the bar graphs' scale.

#include "SeriesMath.h"

#include <QTest>

#include <limits>
#include <optional>

namespace {

using History = Vantora::NetworkHistory;
using Rates = QList<std::pair<quint64, quint64>>; // rx, tx per pass, oldest first

// As a double this value rounds up to 2^64, since a double cannot hold every 64-bit integer. The
// expected lists cast it the same way, so both sides of a comparison round alike.
constexpr quint64 top = std::numeric_limits<quint64>::max();

// Each pair becomes one record under the same name, in the order given, so the last pair is the
// newest pass. The rows pass the name that also keys the map.
QList<NetworkStat> series(const QString& name, const Rates& rates)
{
    QList<NetworkStat> out;
    for (const auto& [rx, tx] : rates)
        out.append(NetworkStat(name, rx, tx));
    return out;
}

// n bars of the middle value, the oldest and the newest set apart.
QList<double> bars(qsizetype n, double oldest, double middle, double newest)
{
    // The parentheses ask for n copies of the middle value. n must be at least 1, as front() and
    // back() need an element; with n = 1 both write the same bar and the newest value stays.
    QList<double> out(n, middle);
    out.front() = oldest;
    out.back() = newest;
    return out;
}

using DiskHistory = QMap<QString, QList<DiskIOStat>>;

// The disks' counterpart of series(): the pairs are read and write rates here, again with the
// newest last.
QList<DiskIOStat> diskSeries(const QString& name, const Rates& rates)
{
    QList<DiskIOStat> out;
    for (const auto& [read, write] : rates)
        out.append(DiskIOStat::make(name, read, write));
    return out;
}

} // namespace

// The test tables carry these types as columns, and their values pass through Qt's meta-type
// system on the way to QFETCH.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(NetworkFilter)

class tst_SeriesMath : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its table by name: the slot ending in _data runs first, then the
    // test runs once for each row. A renamed test must take its table along.
    void aggregateNetworkHistory_data();
    void aggregateNetworkHistory();
    void aggregateIgnoresTheOrderOfInterfaces();
    void totalRate_data();
    void totalRate();
    void aggregateDiskHistory_data();
    void aggregateDiskHistory();
    void computedMax_data();
    void computedMax();
    void shareTop_data();
    void shareTop();
};

void tst_SeriesMath::aggregateNetworkHistory_data()
{
    // Each row streams its values in the order of these columns. The rx and tx columns share a
    // type, so two lists swapped in a row would pass the type check and only show as a failed
    // comparison.
    QTest::addColumn<History>("history");
    QTest::addColumn<QList<double>>("rx");
    QTest::addColumn<QList<double>>("tx");
    QTest::addColumn<NetworkFilter>("counted");

    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    QTest::newRow("no interfaces")
        << History() << QList<double>() << QList<double>() << NetworkFilter();
    // A known interface without any record adds no bar: the result is empty, not a list of zeros.
    QTest::newRow("only empty series")
        << History{{a, {}}, {b, {}}} << QList<double>() << QList<double>() << NetworkFilter();
    QTest::newRow("one interface")
        << History{{a, series(a, {{10, 0}, {20, 0}, {30, 0}})}} << QList<double>{10, 20, 30}
        << QList<double>{0, 0, 0} << NetworkFilter();
    QTest::newRow("equal lengths sum position by position")
        << History{{a, series(a, {{1, 0}, {2, 0}})}, {b, series(b, {{10, 0}, {20, 0}})}}
        << QList<double>{11, 22} << QList<double>{0, 0} << NetworkFilter();
    // Series are aligned at their last record, not their first: b's only record meets a's third,
    // so rx ends in 3 + 100 = 103 and tx in 7 + 50 = 57.
    QTest::newRow("a new interface adds at the newest end")
        << History{{a, series(a, {{1, 5}, {2, 6}, {3, 7}})}, {b, series(b, {{100, 50}})}}
        << QList<double>{1, 2, 103} << QList<double>{5, 6, 57} << NetworkFilter();
    // b's two records fall on a's last two: 3 + 10 = 13 and 4 + 20 = 24, while the first two bars
    // are a's alone.
    QTest::newRow("an interface two passes old adds to the last two")
        << History{{a, series(a, {{1, 0}, {2, 0}, {3, 0}, {4, 0}})},
                   {b, series(b, {{10, 1}, {20, 2}})}}
        << QList<double>{1, 2, 13, 24} << QList<double>{0, 0, 1, 2} << NetworkFilter();
    // The short series comes first in the map, so the sum has to grow at its oldest end when the
    // longer one arrives: a's 9 must land on b's last record, giving 1, 1, 10.
    QTest::newRow("the newcomer sorts first by name")
        << History{{a, series(a, {{9, 0}})}, {b, series(b, {{1, 0}, {1, 0}, {1, 0}})}}
        << QList<double>{1, 1, 10} << QList<double>{0, 0, 0} << NetworkFilter();
    // a goes on with zero records after it stops, which holds its 5 and 6 in their old places; b's
    // 7 adds to the last zero.
    QTest::newRow("a vanished interface's old bars stay where they were")
        << History{{a, series(a, {{5, 3}, {6, 0}, {0, 0}, {0, 0}})}, {b, series(b, {{7, 1}})}}
        << QList<double>{5, 6, 0, 7} << QList<double>{3, 0, 0, 1} << NetworkFilter();
    // Only a reaches back to the oldest bar, a and b share the middle, and c joins at the newest:
    // for rx 1, then 1 + 10 = 11, then 1 + 10 + 100 = 111.
    QTest::newRow("full histories of different ages")
        << History{{a, series(a, Rates(Vantora::maxHistory, {1, 2}))},
                   {b, series(b, Rates(Vantora::maxHistory - 1, {10, 20}))},
                   {QStringLiteral("c"), series(QStringLiteral("c"), {{100, 200}})}}
        << bars(Vantora::maxHistory, 1, 11, 111) << bars(Vantora::maxHistory, 2, 22, 222)
        << NetworkFilter();
    QTest::newRow("silent upload is zeros as long as the longest")
        << History{{a, series(a, {{7, 0}})}, {b, series(b, {{1, 0}, {2, 0}, {3, 0}, {4, 0}})}}
        << QList<double>{1, 2, 3, 11} << QList<double>{0, 0, 0, 0} << NetworkFilter();
    // In plain 64-bit arithmetic the newest rx, top + 2, would wrap to 1 and the newest tx, 1 +
    // top, to 0. Both must stay at top.
    QTest::newRow("sum saturates instead of wrapping")
        << History{{a, series(a, {{top, 1}, {top, 1}})}, {b, series(b, {{2, top}})}}
        << QList<double>{static_cast<double>(top), static_cast<double>(top)}
        << QList<double>{1, static_cast<double>(top)} << NetworkFilter();
    // The filter applies before the length is settled: with b alone counted the result has one
    // bar, not three with zeros in front.
    const History ages{{a, series(a, {{1, 5}, {2, 6}, {3, 7}})}, {b, series(b, {{100, 50}})}};
    QTest::newRow("only the newer interface counted: as long as its own history")
        << ages << QList<double>{100} << QList<double>{50} << NetworkFilter::only({b});
    QTest::newRow("only the older interface counted")
        << ages << QList<double>{1, 2, 3} << QList<double>{5, 6, 7} << NetworkFilter::only({a});
    QTest::newRow("the counted interface has no history")
        << ages << QList<double>() << QList<double>()
        << NetworkFilter::only({QStringLiteral("gone0")});
    QTest::newRow("every interface counted by name")
        << ages << QList<double>{1, 2, 103} << QList<double>{5, 6, 57}
        << NetworkFilter::only({a, b});
}

void tst_SeriesMath::aggregateNetworkHistory()
{
    QFETCH(History, history);
    QFETCH(QList<double>, rx);
    QFETCH(QList<double>, tx);
    QFETCH(NetworkFilter, counted);
    // The member pointer picks the direction, so one row checks the same summing for both fields.
    QCOMPARE(SeriesMath::aggregateNetworkHistory(&NetworkStat::rxBps, history, counted), rx);
    QCOMPARE(SeriesMath::aggregateNetworkHistory(&NetworkStat::txBps, history, counted), tx);
}

void tst_SeriesMath::aggregateIgnoresTheOrderOfInterfaces()
{
    // The map orders by name; swapping the names swaps the order in which
    // the series are added.
    const Rates first{{1, 2}, {3, 4}, {5, 6}}, second{{100, 200}, {300, 400}};
    const History one{{QStringLiteral("a"), series(QStringLiteral("a"), first)},
                      {QStringLiteral("b"), series(QStringLiteral("b"), second)}};
    const History other{{QStringLiteral("a"), series(QStringLiteral("a"), second)},
                        {QStringLiteral("b"), series(QStringLiteral("b"), first)}};
    // Either way round, rx must come to 1, 103, 305 and tx to 2, 204, 406.
    for (auto field : {&NetworkStat::rxBps, &NetworkStat::txBps})
        QCOMPARE(SeriesMath::aggregateNetworkHistory(field, one),
                 SeriesMath::aggregateNetworkHistory(field, other));
}

void tst_SeriesMath::totalRate_data()
{
    QTest::addColumn<QList<NetworkStat>>("stats");
    QTest::addColumn<quint64>("rx");
    QTest::addColumn<quint64>("tx");
    QTest::addColumn<NetworkFilter>("counted");

    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    QTest::newRow("nothing listed")
        << QList<NetworkStat>() << quint64(0) << quint64(0) << NetworkFilter();
    QTest::newRow("two interfaces")
        << QList<NetworkStat>{NetworkStat(a, 100, 7), NetworkStat(b, 200, 0)} << quint64(300)
        << quint64(7) << NetworkFilter();
    // Wrapped sums would read 3 for rx, from top - 1 + 5, and 0 for tx, from top + 1.
    QTest::newRow("saturates at the top")
        << QList<NetworkStat>{NetworkStat(a, top - 1, top), NetworkStat(b, 5, 1)} << top << top
        << NetworkFilter();
    const QList<NetworkStat> two{NetworkStat(a, 100, 7), NetworkStat(b, 200, 0)};
    QTest::newRow("one of two counted")
        << two << quint64(200) << quint64(0) << NetworkFilter::only({b});
    QTest::newRow("the counted interface moved nothing")
        << two << quint64(0) << quint64(0) << NetworkFilter::only({QStringLiteral("c")});
    // A filter made from an empty set differs from a default one: the default counts every
    // interface, this one none.
    QTest::newRow("an empty set counts nothing")
        << two << quint64(0) << quint64(0) << NetworkFilter::only({});
}

void tst_SeriesMath::totalRate()
{
    QFETCH(QList<NetworkStat>, stats);
    QFETCH(quint64, rx);
    QFETCH(quint64, tx);
    QFETCH(NetworkFilter, counted);
    QCOMPARE(SeriesMath::totalRate(&NetworkStat::rxBps, stats, counted), rx);
    QCOMPARE(SeriesMath::totalRate(&NetworkStat::txBps, stats, counted), tx);
}

void tst_SeriesMath::aggregateDiskHistory_data()
{
    QTest::addColumn<DiskHistory>("history");
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QList<double>>("reads");
    QTest::addColumn<QList<double>>("writes");
    QTest::addColumn<quint64>("readNow");

    // sdb was plugged in two passes after nvme0n1 was first read.
    const DiskHistory two{{"nvme0n1", diskSeries("nvme0n1", {{10, 1}, {20, 2}, {30, 3}})},
                          {"sdb", diskSeries("sdb", {{5, 0}})}};
    // sdb's single record meets nvme0n1's third, so the newest read is 30 + 5 = 35; the bars
    // before it are nvme0n1's alone.
    QTest::newRow("all disks, aligned at the newest pass")
        << two << QString() << QList<double>{10, 20, 35} << QList<double>{1, 2, 3} << quint64(35);
    QTest::newRow("one disk") << two << "sdb" << QList<double>{5} << QList<double>{0} << quint64(5);
    // A name that no disk has gives no bars and a present rate of 0; it does not fall back to all
    // disks.
    QTest::newRow("a disk without a history")
        << two << "sdc" << QList<double>() << QList<double>() << quint64(0);
    QTest::newRow("no disks") << DiskHistory() << QString() << QList<double>() << QList<double>()
                              << quint64(0);
    QTest::newRow("sums saturate")
        << DiskHistory{{"a", diskSeries("a", {{top - 1, 0}})}, {"b", diskSeries("b", {{5, 0}})}}
        << QString() << QList<double>{static_cast<double>(top)} << QList<double>{0} << top;
}

void tst_SeriesMath::aggregateDiskHistory()
{
    QFETCH(DiskHistory, history);
    QFETCH(QString, disk);
    QFETCH(QList<double>, reads);
    QFETCH(QList<double>, writes);
    QFETCH(quint64, readNow);
    QCOMPARE(SeriesMath::aggregateDiskHistory(&DiskIOStat::readBps, history, disk), reads);
    QCOMPARE(SeriesMath::aggregateDiskHistory(&DiskIOStat::writeBps, history, disk), writes);
    // The rates now: each disk's newest record.
    QList<DiskIOStat> now;
    // constLast() needs a record to return, so each disk listed in a row's history must have at
    // least one.
    for (const QList<DiskIOStat>& series : history)
        now.append(series.constLast());
    QCOMPARE(SeriesMath::totalDiskRate(&DiskIOStat::readBps, now, disk), readNow);
}

void tst_SeriesMath::computedMax_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<std::optional<double>>("fixedMax");
    QTest::addColumn<double>("expected");

    QTest::newRow("fixed wins over values")
        << QList<double>{150, 20} << std::optional<double>(100) << 100.0;
    // A fixed maximum of 0 is still a value: whether the optional holds one decides, not whether
    // the number is zero.
    QTest::newRow("fixed 0 is kept") << QList<double>{5} << std::optional<double>(0) << 0.0;
    QTest::newRow("negative fixed is kept")
        << QList<double>{5} << std::optional<double>(-3) << -3.0;
    QTest::newRow("no fixed: largest value")
        << QList<double>{2, 8, 4} << std::optional<double>() << 8.0;
    QTest::newRow("no fixed, all zero") << QList<double>{0, 0} << std::optional<double>() << 0.0;
    // Without values the scale falls back to 1, whereas a list of zeros, as in the row above,
    // gives 0.
    QTest::newRow("no fixed, no values") << QList<double>() << std::optional<double>() << 1.0;
}

void tst_SeriesMath::computedMax()
{
    QFETCH(QList<double>, values);
    QFETCH(std::optional<double>, fixedMax);
    QFETCH(double, expected);
    QCOMPARE(SeriesMath::computedMax(values, fixedMax), expected);
}

void tst_SeriesMath::shareTop_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("peaks");
    QTest::addColumn<double>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The top never goes below 10, so small shares are not stretched to the full height.
    QTest::newRow("no bars: the least top") << QList<double>() << QList<double>() << 10.0;
    QTest::newRow("usual shares: the least top")
        << QList<double>{0, 0.4, 2} << QList<double>{0, 1, 2} << 10.0;
    // The largest number comes from the peaks, 10.2, and goes up to the next whole one, 11.
    QTest::newRow("just past the least top, rounded up")
        << QList<double>{3, 5} << QList<double>{3, 10.2} << 11.0;
    QTest::newRow("a short span's bars, without peaks")
        << QList<double>{47.5, 3, 0} << QList<double>() << 48.0;
    // The bar's mean is 20 but its peak 61, and the scale has to hold the peak; a whole number is
    // not raised further.
    QTest::newRow("the peak above the mean") << QList<double>{20} << QList<double>{61} << 61.0;
    QTest::newRow("close to full: full") << QList<double>{90} << QList<double>{99.2} << 100.0;
    QTest::newRow("full") << QList<double>{2, 100} << QList<double>() << 100.0;
    QTest::newRow("past full is clipped") << QList<double>{130} << QList<double>() << 100.0;
    // Neither the -1 nor the NaN among the peaks may count: a NaN compares false with any number
    // and could upset a search for the largest. The 25 among the values decides.
    QTest::newRow("an interval without readings is no bar")
        << QList<double>{0, 25} << QList<double>{-1, nan} << 25.0;
}

void tst_SeriesMath::shareTop()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, peaks);
    QFETCH(double, expected);
    QCOMPARE(SeriesMath::shareTop(values, peaks), expected);
}

// The guiless main creates a QCoreApplication, so these tests need no display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_SeriesMath)
#include "tst_seriesmath.moc"
