// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A Prometheus server's alerts: its captured answer (Prometheus 2.42 with a
// rule firing on a stopped node_exporter, one that always fires and one
// pending, from bench/Monitor/prometheus-alerts-check.sh), the answers it
// refuses, what it passes over, its limits, and one machine's alerts in
// the order its line shows them.

#include "PrometheusAlerts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QByteArray answerWith(const QJsonArray& alerts)
{
    return QJsonDocument(
               QJsonObject{{"status", "success"}, {"data", QJsonObject{{"alerts", alerts}}}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject alert(const QString& name, const QString& state, const QString& instance = "h:9100")
{
    return {{"labels", QJsonObject{{"alertname", name}, {"instance", instance}}},
            {"annotations", QJsonObject{{"summary", name + " on " + instance}}},
            {"state", state},
            {"activeAt", "2027-01-04T20:00:00Z"}};
}

} // namespace

class tst_PrometheusAlerts : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCapturedAnswer();
    void refuses_data();
    void refuses();
    void passesOverWhatIsNoAlert();
    void keepsWithinItsLimits();
    void oneMachinesAlertsFiringFirst();
    void asksTheServersAlerts();
};

void tst_PrometheusAlerts::readsTheCapturedAnswer()
{
    QFile file(QStringLiteral(VANTORA_FIXTURE_DIR "/prometheus-2.42-alerts-captured"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto read = PrometheusAlerts::read(file.readAll());
    QVERIFY2(read, qPrintable(read.reason()));
    QVERIFY(!read->cut);
    const QDateTime since(QDate(2027, 1, 4), QTime(20, 36, 20, 572), Qt::UTC);
    const QList<RemoteAlert> expected{
        {"NodeDown", "127.0.0.1:41891", "critical", "127.0.0.1:41891 does not answer", true, since},
        {"Loaded", "127.0.0.1:57333", "info", "load 6.1", true, since},
        {"LoadedForAnHour", "127.0.0.1:57333", "", "loaded for an hour", false, since},
    };
    QCOMPARE(read->alerts.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(read->alerts[i] == expected[i], qPrintable(expected[i].name));
}

void tst_PrometheusAlerts::refuses_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << "the alerts' reply is not JSON";
    QTest::newRow("cut short") << answerWith({alert("A", "firing")}).chopped(3)
                               << "the alerts' reply is not JSON";
    QTest::newRow("an error, in its words")
        << QByteArray(
               R"({"status":"error","errorType":"unavailable","error":"rule manager not ready"})")
        << "the server says: rule manager not ready";
    QTest::newRow("no success, no words")
        << QByteArray(R"({"status":"warming"})") << "the alerts' reply is no success";
    QTest::newRow("targets, not alerts")
        << QByteArray(R"({"status":"success","data":{"activeTargets":[]}})")
        << "the alerts' reply has no alerts";
    QTest::newRow("over 4 MiB") << QByteArray(PrometheusAlerts::maximumReplyBytes + 1, ' ')
                                << "the alerts' reply is over 4 MiB";
}

void tst_PrometheusAlerts::refuses()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, reason);
    const auto read = PrometheusAlerts::read(answer);
    QVERIFY(!read);
    QCOMPARE(read.reason(), reason);
    QVERIFY(read.failure().remote);
}

void tst_PrometheusAlerts::passesOverWhatIsNoAlert()
{
    QJsonObject noName = alert("", "firing");
    QJsonObject labelsNoObject = alert("B", "firing");
    labelsNoObject["labels"] = "alertname=B";
    QJsonObject badTime = alert("Kept", "pending");
    badTime["activeAt"] = "yesterday";
    const auto read =
        PrometheusAlerts::read(answerWith({alert("Inactive", "inactive"), noName, labelsNoObject, 7,
                                           badTime, alert("  Spaced \n name ", "firing")}));
    QVERIFY(read);
    QCOMPARE(read->alerts.size(), 2);
    QCOMPARE(read->alerts[0].name, QStringLiteral("Kept"));
    QVERIFY(!read->alerts[0].activeAt.isValid());
    QCOMPARE(read->alerts[1].name, QStringLiteral("Spaced name"));
}

void tst_PrometheusAlerts::keepsWithinItsLimits()
{
    QJsonArray many;
    QJsonObject wordy = alert("Wordy", "firing");
    wordy["annotations"] = QJsonObject{{"summary", QString(500, u'x')}};
    many.append(wordy);
    for (int i = 0; i < PrometheusAlerts::maximumAlerts + 5; ++i)
        many.append(alert(QStringLiteral("A%1").arg(i), "firing"));
    const auto read = PrometheusAlerts::read(answerWith(many));
    QVERIFY(read);
    QVERIFY(read->cut);
    QCOMPARE(read->alerts.size(), PrometheusAlerts::maximumAlerts);
    const QString summary = read->alerts[0].summary;
    QCOMPARE(summary.size(), PrometheusAlerts::maximumTextLength);
    QVERIFY(summary.endsWith(QChar(0x2026)));

    // Exactly as many: not cut.
    many.removeLast();
    many.removeLast();
    many.removeLast();
    many.removeLast();
    many.removeLast();
    many.removeLast();
    QVERIFY(!PrometheusAlerts::read(answerWith(many))->cut);
}

void tst_PrometheusAlerts::oneMachinesAlertsFiringFirst()
{
    QJsonObject early = alert("EarlyPending", "pending");
    early["activeAt"] = "2027-01-04T19:00:00Z";
    QJsonObject late = alert("LateFiring", "firing");
    late["activeAt"] = "2027-01-04T21:00:00Z";
    QJsonObject undated = alert("Undated", "firing");
    undated.remove("activeAt");
    const auto read = PrometheusAlerts::read(
        answerWith({undated, early, alert("Elsewhere", "firing", "other:9100"), late,
                    alert("Firing", "firing")}));
    QVERIFY(read);
    QStringList names;
    for (const RemoteAlert& a : PrometheusAlerts::of(read->alerts, "h:9100"))
        names.append(a.name);
    QCOMPARE(names, (QStringList{"Firing", "LateFiring", "Undated", "EarlyPending"}));
    QVERIFY(PrometheusAlerts::of(read->alerts, "nowhere:9100").isEmpty());
}

void tst_PrometheusAlerts::asksTheServersAlerts()
{
    QCOMPARE(PrometheusAlerts::alertsUrl(QUrl(QStringLiteral("https://prom:9090/sub/?x=1#f"))),
             QUrl(QStringLiteral("https://prom:9090/sub/api/v1/alerts")));
}

QTEST_GUILESS_MAIN(tst_PrometheusAlerts)
#include "tst_prometheusalerts.moc"
