// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Why a Prometheus server cannot scrape an instance: its captured list of
// targets (Prometheus 2.42 scraping a node_exporter, a port that refuses,
// a web server without /metrics and a port that never answers), and the
// errors it words, shortened.

#include "PrometheusTargets.h"

#include <QFile>
#include <QTest>

// Checks how the reason for a failed scrape is taken from a server's list of targets.
// scrapeError() looks an instance up in the JSON and gives an error only for a target that is
// down, already in short form; shortened() is also tried alone on wordings the capture lacks.
// activeTargetsUrl() builds the address such a list is asked from.
class tst_PrometheusTargets : public QObject
{
    Q_OBJECT

private slots:
    void readsTheErrorOfATargetDown_data();
    void readsTheErrorOfATargetDown();
    void shortensErrors_data();
    void shortensErrors();
    void asksTheServersActiveTargets();
};

void tst_PrometheusTargets::readsTheErrorOfATargetDown_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("error"); // null: none

    // A target that is up and one missing from the list both give no error, so a caller cannot
    // tell them apart by this result.
    QTest::newRow("up") << "127.0.0.1:19100" << QString();
    QTest::newRow("refused") << "127.0.0.1:19109"
                             << "connection refused";
    QTest::newRow("no /metrics") << "127.0.0.1:19108"
                                 << "server returned HTTP status 404 File not found";
    QTest::newRow("silent") << "127.0.0.1:19107"
                            << "no answer within the scrape timeout";
    QTest::newRow("not a target") << "127.0.0.1:9" << QString();
}

void tst_PrometheusTargets::readsTheErrorOfATargetDown()
{
    QFETCH(QString, instance);
    QFETCH(QString, error);
    QFile file(QStringLiteral(VANTORA_FIXTURE_DIR "/prometheus-2.42-targets-captured"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    const std::optional<QString> read = PrometheusTargets::scrapeError(json, instance);
    // A null QString in the table stands for no error at all, which an empty string would not.
    QCOMPARE(read.has_value(), !error.isNull());
    if (read)
        QCOMPARE(*read, error);
    // Only a successful answer is read.
    QByteArray failed = json;
    // Only the status differs from the answer just read, so a refusal can come from nothing else.
    // The quotes in the pattern keep it to whole JSON strings.
    failed.replace("\"success\"", "\"error\"");
    QVERIFY(!PrometheusTargets::scrapeError(failed, instance));
    QVERIFY(!PrometheusTargets::scrapeError("<html>", instance));
}

void tst_PrometheusTargets::shortensErrors_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shortened");

    // Of a failed request only the part after the last colon and blank is kept; the URL and the
    // lookup before it go.
    QTest::newRow("no such host")
        << "Get \"http://pf9:9100/metrics\": dial tcp: lookup pf9 on 127.0.0.53:53: no such host"
        << "no such host";
    QTest::newRow("no route") << "Get \"http://10.0.0.9:9100/metrics\": dial tcp 10.0.0.9:9100: "
                                 "connect: no route to host"
                              << "no route to host";
    // An error that does not start with a request is kept whole, quotes included.
    QTest::newRow("parse error") << "expected a valid start token, got \"<\" (\"INVALID\")"
                                 << "expected a valid start token, got \"<\" (\"INVALID\")";
    // An empty error still yields words to show.
    QTest::newRow("empty") << ""
                           << "the scrape failed";
    // The URL's closing quote is missing, so there is no request to cut away and the text comes
    // back unchanged.
    QTest::newRow("Get without its end") << "Get \"http://h"
                                         << "Get \"http://h";
}

void tst_PrometheusTargets::shortensErrors()
{
    QFETCH(QString, error);
    QFETCH(QString, shortened);
    QCOMPARE(PrometheusTargets::shortened(error), shortened);
}

void tst_PrometheusTargets::asksTheServersActiveTargets()
{
    // The server's own path, /sub/, stays in front, and its trailing slash is not doubled.
    QCOMPARE(PrometheusTargets::activeTargetsUrl(QUrl(QStringLiteral("https://prom:9090/sub/"))),
             QUrl(QStringLiteral("https://prom:9090/sub/api/v1/targets?state=active")));
}

QTEST_GUILESS_MAIN(tst_PrometheusTargets)
#include "tst_prometheustargets.moc"
