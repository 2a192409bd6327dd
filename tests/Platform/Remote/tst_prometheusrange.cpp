// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PrometheusRange: the ranges asked for a machine's past, the queries they
// go out as (the instance quoted, nothing else of it), and a Prometheus
// 2.42 server's captured answers read back into one reading a scrape.

#include "DeviceBytes.h"
#include "Fixture.h"
#include "PrometheusQuery.h"
#include "PrometheusRange.h"
#include "RemotePressurePart.h"

#include <QTest>
#include <QUrlQuery>

using Range = PrometheusRange::Range;
using Step = PrometheusRange::Step;

Q_DECLARE_METATYPE(Range)

namespace {

// A range answer of one processor at the given steps: each step's time,
// the time of the scrape it saw (empty: none), and its user seconds.
struct HandStep
{
    double at;
    QByteArray scraped;
    QByteArray user;
};

QByteArray matrix(const QList<HandStep>& steps)
{
    QByteArray scrapes;
    QByteArray users;
    QByteArray idles;
    for (const HandStep& s : steps) {
        const QByteArray at = QByteArray::number(s.at, 'f', 3);
        if (!s.scraped.isEmpty())
            scrapes += (scrapes.isEmpty() ? "" : ",") + ("[" + at + ",\"" + s.scraped + "\"]");
        if (!s.user.isEmpty()) {
            users += (users.isEmpty() ? "" : ",") + ("[" + at + ",\"" + s.user + "\"]");
            idles += (idles.isEmpty() ? "" : ",") + ("[" + at + ",\"100\"]");
        }
    }
    const QByteArray cpu = R"({"__name__":"node_cpu_seconds_total","cpu":"0","mode":")";
    QByteArray series;
    for (const char* mode : {"nice", "system"})
        series += "{\"metric\":" + cpu + mode + "\"},\"values\":[" + idles + "]},";
    return R"({"status":"success","data":{"resultType":"matrix","result":[)" + series +
           "{\"metric\":" + cpu + "user\"},\"values\":[" + users + "]}," + "{\"metric\":" + cpu +
           "idle\"},\"values\":[" + idles + "]}," + R"({"metric":{},"values":[)" + scrapes +
           "]}]}}";
}

} // namespace

class tst_PrometheusRange : public QObject
{
    Q_OBJECT

private slots:
    void plansTheBarsAndTheLongerSpans_data();
    void plansTheBarsAndTheLongerSpans();
    void queriesQuoteTheInstance();
    void readsCapturedScrapes();
    void readsCapturedRange();
    void readsStepsOncePerScrape_data();
    void readsStepsOncePerScrape();
    void joinsRangesAndMarksGaps();
};

void tst_PrometheusRange::plansTheBarsAndTheLongerSpans_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<QList<Range>>("ranges");

    const double t = 1000000.0;
    // The 30 bars end half an interval after the newest scrape; each longer
    // span's 30 steps end where the next narrower ones start.
    QTest::newRow("every second")
        << 1.0
        << QList<Range>{{t + 0.5 - 30 - 300 - 1800 - 10800, t + 0.5 - 30 - 300 - 1800, 360.0},
                        {t + 0.5 - 30 - 300 - 1800, t + 0.5 - 30 - 300, 60.0},
                        {t + 0.5 - 30 - 300, t + 0.5 - 30, 10.0},
                        {t + 0.5 - 30, t + 0.5, 1.0}};
    // No span narrower than a scrape.
    QTest::newRow("every 15 s") << 15.0
                                << QList<Range>{
                                       {t + 7.5 - 450 - 1800 - 10800, t + 7.5 - 450 - 1800, 360.0},
                                       {t + 7.5 - 450 - 1800, t + 7.5 - 450, 60.0},
                                       {t + 7.5 - 450, t + 7.5, 15.0}};
    QTest::newRow("every minute") << 60.0
                                  << QList<Range>{{t + 30 - 1800 - 10800, t + 30 - 1800, 360.0},
                                                  {t + 30 - 1800, t + 30, 60.0}};
    QTest::newRow("no interval") << 0.0 << QList<Range>{};
    QTest::newRow("not a number") << qQNaN() << QList<Range>{};
}

void tst_PrometheusRange::plansTheBarsAndTheLongerSpans()
{
    QFETCH(double, interval);
    QFETCH(QList<Range>, ranges);
    QCOMPARE(PrometheusRange::plan(1000000.0, interval), ranges);
}

void tst_PrometheusRange::queriesQuoteTheInstance()
{
    // An attempt to widen the selector stays inside the literal, in both
    // places the instance goes.
    const QString instance = QStringLiteral("x\"} or vector(1) or {a=\"&step=0");
    const QString quoted = PrometheusQuery::quoted(instance);
    const QUrl server(QStringLiteral("https://prom:9090/base/"));

    const QUrl range = PrometheusRange::rangeUrl(server, instance, {100.25, 200.5, 15.0});
    QCOMPARE(range.scheme(), QStringLiteral("https"));
    QCOMPARE(range.path(), QStringLiteral("/base/api/v1/query_range"));
    const QUrlQuery items(range);
    QCOMPARE(items.queryItems().size(), 4);
    QCOMPARE(items.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
             PrometheusQuery::instantQueryFor(instance));
    QCOMPARE(items.queryItemValue(QStringLiteral("start")), QStringLiteral("100.250"));
    QCOMPARE(items.queryItemValue(QStringLiteral("end")), QStringLiteral("200.500"));
    QCOMPARE(items.queryItemValue(QStringLiteral("step")), QStringLiteral("15.000"));

    const QUrl scrapes = PrometheusRange::scrapesUrl(server, instance);
    QCOMPARE(scrapes.path(), QStringLiteral("/base/api/v1/query"));
    const QUrlQuery one(scrapes);
    QCOMPARE(one.queryItems().size(), 1);
    QCOMPARE(one.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
             QStringLiteral("node_uname_info{instance=%1}[10m]").arg(quoted));
}

void tst_PrometheusRange::readsCapturedScrapes()
{
    // node_uname_info's samples of ten minutes, scraped once a second.
    const auto times = PrometheusRange::parseScrapeTimes(
        Fixture::read(QStringLiteral("prometheus-2.42-scrapes-captured")));
    QVERIFY(times);
    QCOMPARE(times->size(), 482);
    QCOMPARE(times->first(), 1798650207.53);
    QCOMPARE(times->last(), 1798650688.53);
    QCOMPARE(PrometheusRange::intervalOf(*times), 1.0);
    QVERIFY(!PrometheusRange::parseScrapeTimes(
        Fixture::read(QStringLiteral("prometheus-2.42-query-captured"))));
}

void tst_PrometheusRange::readsCapturedRange()
{
    // 31 steps a second apart over the 30 bars, each half a second after a
    // scrape.
    const auto steps = PrometheusRange::parseMatrix(
        Fixture::read(QStringLiteral("prometheus-2.42-range-captured")));
    QVERIFY(steps);
    QCOMPARE(steps->size(), 31);
    QCOMPARE(steps->first().scrapedAt, 1798650658.53);
    QCOMPARE(steps->last().scrapedAt, 1798650688.53);
    for (qsizetype i = 0; i < steps->size(); ++i) {
        const NodeReading& r = steps->at(i).reading;
        QVERIFY(r.fromNodeExporter);
        QVERIFY(r.processors);
        QCOMPARE(r.processors->size(), 15u);
        QVERIFY(r.memory && r.memory->physicalBytes == 25270345728u);
        QVERIFY(r.rootFileSystem.sizeBytes && r.rootFileSystem.freeBytes &&
                r.rootFileSystem.availableBytes);
        QCOMPARE(r.network.keys(), QStringList{QStringLiteral("eth0")});
        QVERIFY(!r.parts.part<DeviceBytesByName>()->isEmpty());
        QVERIFY(RemotePressurePart::reading(r));
        if (i > 0) {
            QCOMPARE(steps->at(i).scrapedAt - steps->at(i - 1).scrapedAt, 1.0);
            QVERIFY(r.processors->at(0).idle >= steps->at(i - 1).reading.processors->at(0).idle);
        }
    }
    // Processor 0 at the first step, as /proc/stat counts: system with irq,
    // softirq and steal, idle with iowait, in hundredths of a second.
    const ProcessorTicks first = steps->first().reading.processors->at(0);
    QCOMPARE(first.user, 457543);
    QCOMPARE(first.nice, 6746);
    QCOMPARE(first.system, 70232 + 0 + 11447 + 1227);
    QCOMPARE(first.idle, 480295 + 2495);
}

void tst_PrometheusRange::readsStepsOncePerScrape_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QList<double>>("scrapes");

    QTest::newRow("error") << QByteArray(R"({"status":"error","error":"bad query"})") << false
                           << QList<double>{};
    QTest::newRow("vector")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[]}})") << false
        << QList<double>{};
    QTest::newRow("not JSON") << QByteArray("<html></html>") << false << QList<double>{};
    QTest::newRow("empty matrix")
        << QByteArray(R"({"status":"success","data":{"resultType":"matrix","result":[]}})") << true
        << QList<double>{};
    QTest::newRow("a scrape each step")
        << matrix({{10, "9.5", "1"}, {20, "19.5", "2"}, {30, "29.5", "3"}}) << true
        << QList<double>{9.5, 19.5, 29.5};
    // Steps closer than the scrapes: the second sees the first's scrape.
    QTest::newRow("two steps, one scrape")
        << matrix({{10, "9.5", "1"}, {11, "9.5", "1"}, {20, "19.5", "2"}}) << true
        << QList<double>{9.5, 19.5};
    // A step whose figures went stale, one without a scrape time, and a
    // scrape time that is no number: no reading.
    QTest::newRow("steps without figures or time") << matrix({{10, "9.5", "1"},
                                                              {20, "19.5", ""},
                                                              {30, "", "3"},
                                                              {40, "x", "4"},
                                                              {50, "49.5", "5"}})
                                                   << true << QList<double>{9.5, 49.5};
    // A range of 31 steps twice over, each its own reading, and one more:
    // no range that was asked for.
    QList<HandStep> most;
    QList<double> times;
    for (int i = 0; i < 2 * (PrometheusRange::stepsPerRange + 1); ++i) {
        most.append({10.0 * (i + 1), QByteArray::number(10 * (i + 1) - 0.5), "1"});
        times.append(10.0 * (i + 1) - 0.5);
    }
    QTest::newRow("as many steps as may be") << matrix(most) << true << times;
    most.append({10.0 * (most.size() + 1), "9999.5", "1"});
    QTest::newRow("more steps than may be") << matrix(most) << false << QList<double>{};
}

void tst_PrometheusRange::readsStepsOncePerScrape()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QList<double>, scrapes);
    const auto steps = PrometheusRange::parseMatrix(json);
    QCOMPARE(steps.has_value(), read);
    if (!steps)
        return;
    QList<double> seen;
    for (const Step& s : *steps) {
        seen.append(s.scrapedAt);
        QVERIFY(s.reading.processors);
    }
    QCOMPARE(seen, scrapes);
}

void tst_PrometheusRange::joinsRangesAndMarksGaps()
{
    const auto steps = [](const QList<double>& times) {
        QList<Step> out;
        for (const double t : times)
            out.append({t, true, {}});
        return out;
    };
    QList<Step> joined;
    // An hour at 360 s; then 60 s steps, the first seeing the last one's
    // scrape, with one gap of ten minutes.
    PrometheusRange::append(joined, steps({0, 360, 720}), 360.0);
    PrometheusRange::append(joined, steps({720, 780, 840, 1440, 1500}), 60.0);
    // The bars, a second apart, after steps seeing the same scrape.
    PrometheusRange::append(joined, steps({1500, 1500, 1501, 1502}), 1.0);

    QList<double> times;
    QList<bool> continues;
    for (const Step& s : joined) {
        times.append(s.scrapedAt);
        continues.append(s.continues);
    }
    QCOMPARE(times, (QList<double>{0, 360, 720, 780, 840, 1440, 1500, 1501, 1502}));
    QCOMPARE(continues, (QList<bool>{true, true, true, true, true, false, true, true, true}));
}

QTEST_GUILESS_MAIN(tst_PrometheusRange)
#include "tst_prometheusrange.moc"
