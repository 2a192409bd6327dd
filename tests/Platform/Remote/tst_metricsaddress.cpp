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

    QTest::newRow("host") << "db-1"
                          << "http://db-1:9100/metrics"
                          << "db-1";
    QTest::newRow("host and port") << " db-1:9200 "
                                   << "http://db-1:9200/metrics"
                                   << "db-1:9200";
    QTest::newRow("IPv6 and port") << "[::1]:9100"
                                   << "http://[::1]:9100/metrics"
                                   << "[::1]";
    QTest::newRow("full URL") << "https://db-1.example:443/node/metrics"
                              << "https://db-1.example:443/node/metrics"
                              << "db-1.example:443";
    QTest::newRow("URL without port or path") << "HTTP://db-1"
                                              << "http://db-1:9100/metrics"
                                              << "db-1";
    QTest::newRow("empty") << "  " << QString() << QString();
    QTest::newRow("another scheme") << "ftp://db-1" << QString() << QString();
    QTest::newRow("password in the address") << "http://me:secret@db-1" << QString() << QString();
    QTest::newRow("no host") << "http://:9100/metrics" << QString() << QString();
    QTest::newRow("port out of range") << "db-1:99999" << QString() << QString();
}

void tst_MetricsAddress::fromUserText()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(QString, name);
    QString error;
    const std::optional<QUrl> parsed = MetricsAddress::fromUserText(text, &error);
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
