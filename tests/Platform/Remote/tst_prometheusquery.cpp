// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PrometheusQuery: the instance's name quoted so that nothing in it can
// reach past its literal, the URL the query goes out as, and a Prometheus
// 2.42 server's captured answer read back into node_exporter's figures.

#include "Fixture.h"
#include "PressureSeconds.h"
#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"

#include <QTest>
#include <QUrlQuery>

// Follows a query from an instance's name to figures in both directions. Going out, quoted() feeds
// selectorFor() and instantQueryFor(), whose text instantQueryUrl() puts into a URL. Coming back,
// parseVector() turns the JSON answer into exposition text plus an optional scrape time, and
// PrometheusTextParser reads that text as it would an exporter's own page. Qt Test runs a slot
// once for each row of the slot of the same name ending in _data; the cases share no state.
class tst_PrometheusQuery : public QObject
{
    Q_OBJECT

private slots:
    void quotesLabelValues_data();
    void quotesLabelValues();
    void queryUrlCarriesTheSelector();
    void readsCapturedAnswer();
    void readsOnlyVectorAnswers_data();
    void readsOnlyVectorAnswers();
};

void tst_PrometheusQuery::quotesLabelValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("host and port") << "db-1:9100"
                                   << "\"db-1:9100\"";
    // Three characters become six: the two outer quotes, and a backslash before the inner one.
    QTest::newRow("quote") << "a\"b"
                           << "\"a\\\"b\"";
    QTest::newRow("backslash") << "a\\b"
                               << "\"a\\\\b\"";
    // A PromQL literal in double quotes may not hold a raw line break, so each goes out as two
    // characters, a backslash and a letter.
    QTest::newRow("line breaks") << "a\nb\rc"
                                 << "\"a\\nb\\rc\"";
    // An attempt to widen the selector stays inside the literal.
    QTest::newRow("injection") << "x\",job=~\".*"
                               << "\"x\\\",job=~\\\".*\"";
    // The backslash has to be doubled as well as the quote escaped. With the quote alone escaped,
    // the two backslashes would pair up and the quote after them would end the literal.
    QTest::newRow("backslash before a quote") << "x\\\"}"
                                              << "\"x\\\\\\\"}\"";
}

void tst_PrometheusQuery::quotesLabelValues()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(PrometheusQuery::quoted(value), quoted);
}

void tst_PrometheusQuery::queryUrlCarriesTheSelector()
{
    // Besides the quote, the name holds the characters that a URL's query gives a meaning to: &
    // and = part the items, + and % belong to its encoding.
    const QString instance = QStringLiteral("db-1:9100\"&x=+%");
    const QUrl url =
        PrometheusQuery::instantQueryUrl(QUrl(QStringLiteral("https://prom:9090/")), instance);
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), QStringLiteral("prom"));
    QCOMPARE(url.path(), QStringLiteral("/api/v1/query"));
    const QUrlQuery query(url);
    // A single item shows that the & in the name did not start a second parameter.
    QCOMPARE(query.queryItems().size(), 1);
    QCOMPARE(query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
             PrometheusQuery::instantQueryFor(instance));
    // The series, and when the server last scraped the instance.
    QCOMPARE(PrometheusQuery::instantQueryFor(instance),
             PrometheusQuery::selectorFor(instance) +
                 QStringLiteral(" or max(timestamp(node_cpu_seconds_total{instance=\"db-1:9100\\\"&"
                                "x=+%\"}) or timestamp(node_memory_MemTotal_bytes{instance="
                                "\"db-1:9100\\\"&x=+%\"}))"));
    // Only the selector's end is pinned, so the metrics it names can change without touching this
    // test.
    QVERIFY(PrometheusQuery::selectorFor(instance).endsWith(
        QStringLiteral(",instance=\"db-1:9100\\\"&x=+%\"}")));
}

void tst_PrometheusQuery::readsCapturedAnswer()
{
    const QByteArray json = Fixture::read(QStringLiteral("prometheus-2.42-query-captured"));
    // Checked first, so that an empty fixture is told apart from an answer parseVector() refused.
    QVERIFY(!json.isEmpty());
    const auto answer = PrometheusQuery::parseVector(json);
    QVERIFY(answer);
    // When the server scraped, not when it answered.
    QCOMPARE(answer->newestSample, std::optional<double>(1798652207.078));
    // The text must be in the form the parser takes from node_exporter itself; the checks below
    // cover each group of figures once.
    const NodeReading r = PrometheusTextParser::parse(answer->text);
    QVERIFY(r.fromNodeExporter);
    QVERIFY(r.processors);
    QCOMPARE(r.processors->size(), 15u);
    QVERIFY(r.memory && r.memory->physicalBytes > 0);
    QVERIFY(r.rootFileSystem.sizeBytes && r.rootFileSystem.freeBytes &&
            r.rootFileSystem.availableBytes);
    QVERIFY(r.network.contains(QStringLiteral("eth0")));
    QVERIFY(r.parts.part<PressureSeconds>()->cpuWaiting);
}

void tst_PrometheusQuery::readsOnlyVectorAnswers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("scraped"); // 0: the answer says no time

    // In rows that are not read, the text and time columns are fillers: the test returns before
    // comparing them.
    QTest::newRow("error") << QByteArray(R"({"status":"error","error":"bad query"})") << false
                           << QByteArray() << 0.0;
    QTest::newRow("matrix")
        << QByteArray(R"({"status":"success","data":{"resultType":"matrix","result":[]}})") << false
        << QByteArray() << 0.0;
    QTest::newRow("not JSON") << QByteArray("<html></html>") << false << QByteArray() << 0.0;
    // No series is still an answer: an empty text, not a missing one.
    QTest::newRow("empty vector")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[]}})") << true
        << QByteArray() << 0.0;
    // The label is unescaped from JSON to a"b\c, a line break and d, then escaped again for the
    // text format. Each label is followed by a comma, the last one too, which that format allows.
    // The sample's own time, 1767100000.5, is not taken for a scrape's.
    QTest::newRow("a sample, its labels escaped")
        << QByteArray(
               R"({"status":"success","data":{"resultType":"vector","result":[)"
               R"({"metric":{"__name__":"node_network_receive_bytes_total","device":"a\"b\\c\nd"},)"
               R"("value":[1767100000.5,"42"]}]}})")
        << true << QByteArray("node_network_receive_bytes_total{device=\"a\\\"b\\\\c\\nd\",} 42\n")
        << 0.0;
    // "1 2" written into a line would read as value 1 with timestamp 2, so that sample goes. A
    // name starting with a digit costs its sample too, but a label with a hyphen costs only
    // itself: node_load5 stays, without labels.
    QTest::newRow("a value of two words, a bad name, a bad label: left out")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[)"
                      R"({"metric":{"__name__":"node_load1"},"value":[1,"1 2"]},)"
                      R"({"metric":{"__name__":"1node"},"value":[1,"1"]},)"
                      R"({"metric":{"__name__":"node_load5","x-y":"1"},"value":[1,"3"]}]}})")
        << true << QByteArray("node_load5{} 3\n") << 0.0;
    // Every sample is stamped with the time the query ran; the scrape's
    // time is the value of the element without labels.
    QTest::newRow("the scrape's time")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[)"
                      R"({"metric":{"__name__":"node_load1"},"value":[1767100009.5,"1"]},)"
                      R"({"metric":{},"value":[1767100009.5,"1767100001.25"]}]}})")
        << true << QByteArray("node_load1{} 1\n") << 1767100001.25;
    // The answer is still read, only without a time, and the element without labels adds no line
    // to the text.
    QTest::newRow("a scrape time that is no number")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[)"
                      R"({"metric":{},"value":[1767100009.5,"NaN"]}]}})")
        << true << QByteArray() << 0.0;
    // The samples are read one by one, apart from the rest of the answer:
    // wherever the keys stand, and whatever the samples' labels are named.
    QTest::newRow("the result before its type, the data before the status, spaced")
        << QByteArray(R"({ "data" : { "result" : [ { "value" : [1, "7"], )"
                      R"("metric" : { "__name__" : "node_load1", "result" : "x" } } ] , )"
                      R"("resultType" : "vector" } , "status" : "success" })")
        << true << QByteArray("node_load1{result=\"x\",} 7\n") << 0.0;
    QTest::newRow("another result array, in a warning")
        << QByteArray(R"({"status":"success","warnings":[{"result":[{"x":1}]}],)"
                      R"("data":{"resultType":"vector","result":[)"
                      R"({"metric":{"__name__":"node_load1"},"value":[1,"2"]}]}})")
        << true << QByteArray("node_load1{} 2\n") << 0.0;
    QTest::newRow("labels by name, the last of two, escapes, a number for a value")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[)"
                      R"({"metric":{"__name__":"node_load1","b":"1","a":"\u00e9\ud83d\ude00",)"
                      R"("b":"3","c":5},"value":[1e3,"2"],"extra":[null,true,{"x":[]}]},)"
                      R"({"metric":{"__name__":"node_load5"},"value":[1,"2",3]}]}})")
        << true << QByteArray("node_load1{a=\"\xc3\xa9\xf0\x9f\x98\x80\",b=\"3\",c=\"\",} 2\n")
        << 0.0;
    // Broken JSON inside one sample refuses the whole answer, unlike an unusable value, which
    // costs only its sample.
    QTest::newRow("a sample that is no JSON")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[)"
                      R"({"metric":{"__name__":"node_load1"},"value":[1,"2"],}]}})")
        << false << QByteArray() << 0.0;
    // One closing brace too many after an otherwise complete answer.
    QTest::newRow("brackets that do not match")
        << QByteArray(R"({"status":"success","data":{"resultType":"vector","result":[]}}})")
        << false << QByteArray() << 0.0;
}

void tst_PrometheusQuery::readsOnlyVectorAnswers()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QByteArray, text);
    const auto answer = PrometheusQuery::parseVector(json);
    QCOMPARE(answer.has_value(), read);
    // Without an answer there is nothing to dereference below.
    if (!answer)
        return;
    QCOMPARE(answer->text, text);
    QFETCH(double, scraped);
    QCOMPARE(answer->newestSample, scraped > 0.0 ? std::optional<double>(scraped) : std::nullopt);
}

QTEST_GUILESS_MAIN(tst_PrometheusQuery)
#include "tst_prometheusquery.moc"
