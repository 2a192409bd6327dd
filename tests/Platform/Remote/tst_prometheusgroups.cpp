// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The groups of processes of a machine read through a Prometheus server:
// the query of the process exporter's series on the machine's host, its
// label values escaped, and the groups read from a server's captured
// answers, stamped with the times of their scrapes; none from a server
// without the exporter.

#include "FakeClock.h"
#include "GroupsSampler.h"
#include "LocalServer.h"
#include "MetricsFetcher.h"
#include "PrometheusGroupsSource.h"
#include "RemoteSystemReader.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace std::chrono_literals;

class tst_PrometheusGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void matchesTheInstancesHost_data();
    void matchesTheInstancesHost();
    void readsTheServersGroupsAtEachScrape();
    void noGroupsWithoutTheExporter();
    void theMonitorsGroupsGoOverTheScrapeInterval();

private:
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // One request of the reader, and its end.
    static bool fetchOnce(RemoteSystemReader& reader)
    {
        QSignalSpy answered(&reader, &RemoteSystemReader::answeredChanged);
        QSignalSpy ended(&reader, &RemoteSystemReader::fetchEnded);
        reader.fetch();
        if (!QTest::qWaitFor([&] { return ended.count() > 0; }, 20000))
            qFatal("a request did not end");
        return answered.count() > 0;
    }
    // The source's own requests: the reader's child that asks for the
    // exporter's series.
    static MetricsFetcher* groupsFetcher(RemoteSystemReader& reader)
    {
        for (MetricsFetcher* f : reader.findChildren<MetricsFetcher*>())
            if (f->url().query().contains(QLatin1String("namedprocess")))
                return f;
        return nullptr;
    }
    // The groups after a reading, and the answers it made the source ask
    // for (0 or 1), each waited for.
    static Reading<GroupsReading> groupsAfter(RemoteSystemReader& reader, int& requests)
    {
        MetricsFetcher* fetcher = groupsFetcher(reader);
        if (!fetcher)
            qFatal("no request of the groups");
        GroupsSource& source = *reader.source<GroupsSource>();
        source.groups(std::chrono::steady_clock::now(), false);
        requests = fetcher->busy() ? 1 : 0;
        if (requests && !QTest::qWaitFor([&] { return !fetcher->busy(); }, 20000))
            qFatal("a request did not end");
        return source.groups(std::chrono::steady_clock::now(), false);
    }

    std::unique_ptr<LocalServer> m_server;
    int m_port = 0;
};

void tst_PrometheusGroups::initTestCase()
{
    m_server = std::make_unique<LocalServer>(
        QStringLiteral(VANTORA_SOURCE_DIR "/metrics_server.py"),
        QStringList{QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/node-exporter-1.5-captured"),
                    QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/prometheus-2.42-query-captured")});
    const QList<int> ports = m_server->ports();
    QCOMPARE(ports.size(), 4);
    m_port = ports[0];
}

void tst_PrometheusGroups::cleanupTestCase()
{
    m_server.reset();
}

void tst_PrometheusGroups::matchesTheInstancesHost_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("matcher"); // the instance's matcher, as PromQL text
    QTest::newRow("name and port") << "db-1:9100"
                                   << R"(instance=~"db-1(:[0-9]+)?")";
    QTest::newRow("address's dots are no wildcards") << "10.0.0.7:9100"
                                                     << R"(instance=~"10\\.0\\.0\\.7(:[0-9]+)?")";
    QTest::newRow("IPv6 in brackets") << "[::1]:9100"
                                      << R"(instance=~"\\[\\:\\:1\\](:[0-9]+)?")";
    QTest::newRow("no port") << "db-1"
                             << R"(instance=~"db-1(:[0-9]+)?")";
    QTest::newRow("a quote and a brace can't end the literal or the pattern")
        << "a\"}or{b:9100"
        << R"(instance=~"a\\\"\\}or\\{b(:[0-9]+)?")";
    QTest::newRow("a line break") << "a\nb:1"
                                  << R"(instance=~"a\nb(:[0-9]+)?")";
}

void tst_PrometheusGroups::matchesTheInstancesHost()
{
    QFETCH(QString, instance);
    QFETCH(QString, matcher);
    const QString query = PrometheusGroupsSource::queryFor(instance);
    // In each of the query's three selectors, and nowhere else.
    QCOMPARE(query.count(matcher), 3);
    QCOMPARE(query.count(QStringLiteral("instance=")), 3);
    const QUrl asked = PrometheusGroupsSource::queryUrl(url("/prom/"), instance);
    QCOMPARE(asked.path(), QStringLiteral("/prom/api/v1/query"));
}

void tst_PrometheusGroups::readsTheServersGroupsAtEachScrape()
{
    RemoteSystemReader reader(url("/groups"), QStringLiteral("127.0.0.1:39100"));
    GroupsSource* const source = reader.source<GroupsSource>();
    QVERIFY(source);
    // Nothing asked before the node's first scrape.
    QVERIFY(source->groups(std::chrono::steady_clock::now(), false).absent());

    int requests = 0;
    QVERIFY(fetchOnce(reader));
    const Reading<GroupsReading> first = groupsAfter(reader, requests);
    QCOMPARE(requests, 1);
    QVERIFY(first);
    const auto find = [](const GroupsReading& r, const QString& name) {
        const auto it = std::find_if(r.groups.cbegin(), r.groups.cend(),
                                     [&](const GroupReading& g) { return g.name == name; });
        return it == r.groups.cend() ? nullptr : &*it;
    };
    const GroupReading* server = find(*first, QStringLiteral("prometheus"));
    QVERIFY(server);
    // CPU over its user and system modes; resident memory only.
    QCOMPARE(*server->cpuMicroseconds, quint64(630000));
    QCOMPARE(*server->memoryBytes, quint64(341422080));
    QCOMPARE(*server->readBytes, quint64(0));
    QCOMPARE(*server->writtenBytes, quint64(237568));
    // One group a name, though the exporter's series come by mode.
    QCOMPARE(std::count_if(first->groups.cbegin(), first->groups.cend(),
                           [](const GroupReading& g) { return g.name == "prometheus"; }),
             1);
    QCOMPARE(reader.source<GroupsSource>()->processors(), 1);

    // No new scrape of the node: not asked again, the same groups.
    const Reading<GroupsReading> again = groupsAfter(reader, requests);
    QCOMPARE(requests, 0);
    QVERIFY(again);
    QCOMPARE(find(*again, QStringLiteral("prometheus"))->readAt, server->readAt);

    // The next scrape: the exporter's next figures, stamped 2 s after the
    // first as the server scraped them, whenever they came.
    QVERIFY(fetchOnce(reader));
    const Reading<GroupsReading> second = groupsAfter(reader, requests);
    QCOMPARE(requests, 1);
    QVERIFY(second);
    const GroupReading* later = find(*second, QStringLiteral("prometheus"));
    QCOMPARE(*later->cpuMicroseconds, quint64(720000));
    QCOMPARE(*later->writtenBytes, quint64(311296));
    const double gap = std::chrono::duration<double>(later->readAt - server->readAt).count();
    QVERIFY2(std::abs(gap - 2.0) < 0.05, qPrintable(QString::number(gap)));
}

void tst_PrometheusGroups::noGroupsWithoutTheExporter()
{
    RemoteSystemReader reader(url("/nogroups"), QStringLiteral("127.0.0.1:39100"));
    GroupsSource* const source = reader.source<GroupsSource>();
    QVERIFY(source);
    QVERIFY(fetchOnce(reader));
    int requests = 0;
    const Reading<GroupsReading> r = groupsAfter(reader, requests);
    QCOMPARE(requests, 1);
    QVERIFY(!r);
    QVERIFY(r.absent());
}

void tst_PrometheusGroups::theMonitorsGroupsGoOverTheScrapeInterval()
{
    // The monitor's passes on a fake clock, each once the reader's and the
    // source's requests have ended: a pass reads what the pass before
    // asked for.
    const auto reader = std::make_shared<RemoteSystemReader>(url("/groups-monitor"),
                                                             QStringLiteral("127.0.0.1:39100"));
    const auto clock = std::make_shared<FakeClock>();
    Vantora monitor(reader, clock);
    QSignalSpy passes(&monitor, &Vantora::networkStatsChanged);
    MetricsFetcher* groups = groupsFetcher(*reader);
    QVERIFY(groups);
    QSignalSpy groupAnswers(groups, &MetricsFetcher::fetched);
    const auto pass = [&](int answersBefore) {
        if (!QTest::qWaitFor(
                [&] { return !reader->fetcher().busy() && groupAnswers.count() >= answersBefore; },
                20000))
            return false;
        const auto before = passes.count();
        clock->advance(1000ms);
        return QTest::qWaitFor([&] { return passes.count() > before; }, 20000);
    };
    monitor.startMonitoring(); // asks for the node's first scrape
    QVERIFY(pass(0));          // the first scrape: the groups asked for
    QVERIFY(pass(1));          // the exporter's first figures
    QVERIFY(pass(2));          // its next, 2 s later by the server's clock
    const GroupsSnapshot& snapshot = monitor.section<GroupsSampler>()->snapshot();
    QVERIFY(snapshot.available);
    const auto it = std::find_if(snapshot.groups.cbegin(), snapshot.groups.cend(),
                                 [](const GroupFigures& g) { return g.name == "prometheus"; });
    QVERIFY(it != snapshot.groups.cend());
    // 0.09 s of CPU over 2 s on the node's one processor, 73728 bytes
    // written: over the scrape interval, not the 1 s between the passes.
    QCOMPARE(qRound(it->cpu * 10), 45);
    QVERIFY(it->writeRate);
    // The scrape times go through the wall clock's milliseconds.
    QVERIFY2(std::abs(*it->writeRate - 36864.0) < 40.0,
             qPrintable(QString::number(*it->writeRate)));
    QCOMPARE(it->memoryBytes, std::optional<quint64>(344961024));
}

QTEST_GUILESS_MAIN(tst_PrometheusGroups)
#include "tst_prometheusgroups.moc"
