// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MetricsAddress: what the user may type for another machine, the URL it
// becomes, and what it refuses.

#include "MetricsAddress.h"

#include <QTest>

class tst_MetricsAddress : public QObject
{
    Q_OBJECT

private slots:
    void fromUserText_data();
    void fromUserText();
};

void tst_MetricsAddress::fromUserText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withCredentials");

    QTest::newRow("host") << "db-1"
                          << "http://db-1:9100/metrics"
                          << "db-1" << false;
    QTest::newRow("host and port") << " db-1:9200 "
                                   << "http://db-1:9200/metrics"
                                   << "db-1:9200" << false;
    QTest::newRow("IPv6 and port") << "[::1]:9100"
                                   << "http://[::1]:9100/metrics"
                                   << "[::1]" << false;
    QTest::newRow("full URL") << "https://db-1.example:443/node/metrics"
                              << "https://db-1.example:443/node/metrics"
                              << "db-1.example:443" << false;
    QTest::newRow("URL without port or path") << "HTTP://db-1"
                                              << "http://db-1:9100/metrics"
                                              << "db-1" << false;
    // Credentials go over plain http only when the user typed it.
    QTest::newRow("host, with credentials") << "db-1"
                                            << "https://db-1:9100/metrics"
                                            << "db-1" << true;
    QTest::newRow("http typed, with credentials") << "http://db-1"
                                                  << "http://db-1:9100/metrics"
                                                  << "db-1" << true;
    QTest::newRow("empty") << "  " << QString() << QString() << false;
    QTest::newRow("another scheme") << "ftp://db-1" << QString() << QString() << false;
    QTest::newRow("password in the address")
        << "http://me:secret@db-1" << QString() << QString() << false;
    QTest::newRow("no host") << "http://:9100/metrics" << QString() << QString() << false;
    QTest::newRow("port out of range") << "db-1:99999" << QString() << QString() << false;
}

void tst_MetricsAddress::fromUserText()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(bool, withCredentials);
    QString error;
    const std::optional<QUrl> parsed = MetricsAddress::fromUserText(text, &error, withCredentials);
    if (url.isEmpty()) {
        QVERIFY(!parsed);
        QVERIFY(!error.isEmpty());
        // The refusal never repeats a password back.
        QVERIFY(!error.contains(QLatin1String("secret")));
        return;
    }
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(parsed->toString(), url);
    QCOMPARE(MetricsAddress::displayName(*parsed), name);
}

QTEST_GUILESS_MAIN(tst_MetricsAddress)
#include "tst_metricsaddress.moc"
