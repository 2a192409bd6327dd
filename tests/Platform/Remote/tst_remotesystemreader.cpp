// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RemoteSystemReader against a small HTTP server of the test's own on
// 127.0.0.1 (metrics_server.py): replies that work, hosts that fail in the
// ways a network does, and replies whose counters misbehave, read through a
// monitor whose passes the test runs one by one.

#include "DiskActivitySampler.h"
#include "DiskActivitySource.h"
#include "FakeClock.h"
#include "LocalServer.h"
#include "NodeExporterCollectors.h"
#include "OutputCapture.h"
#include "PressureSampler.h"
#include "PressureSource.h"
#include "PrometheusBackfill.h"
#include "RemoteSystemReader.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(Credentials)

using namespace std::chrono_literals;

class tst_RemoteSystemReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersAndFailures_data();
    void answersAndFailures();
    void servesEachReplyOnceAndKeepsItThroughFailures();
    void passesWaitingForAReplyHaveNothingNew();
    void throughPrometheusEachScrapeOnce();
    void throughPrometheusLiveReadingsFollowThePast();
    void backfillReadsTheServersPast();
    void backfillFailures_data();
    void backfillFailures();
    void countersThatMisbehave();
    void sendsCredentials_data();
    void sendsCredentials();
    void heldForCredentialsAsksNothing();
    void saysEachProblemOnceASpell();
    void failedReadingsGiveTheirReason_data();
    void failedReadingsGiveTheirReason();
    void asksNodeExporterForTheCollectorsItReads();
    void anOutageKeepsTheLastFigures();
    void anOutageFailsTheNetworkCounters();
    void offersEveryDataFileSystem();
    void checksTheCertificateAgainstTheMachinesCa_data();
    void checksTheCertificateAgainstTheMachinesCa();

private:
    QUrl url(const QString& path, int port = 0) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port ? port : m_port).arg(path));
    }
    // Runs one request and waits for its end: true when the host answered
    // with node_exporter's metrics.
    static bool fetchOnce(RemoteSystemReader& reader)
    {
        QSignalSpy answered(&reader, &RemoteSystemReader::answeredChanged);
        QSignalSpy ended(&reader, &RemoteSystemReader::fetchEnded);
        reader.fetch();
        // Bounded: every request ends within the 2 s timeout.
        if (!QTest::qWaitFor([&] { return ended.count() > 0; }, 20000))
            qFatal("a request did not end");
        return answered.count() > 0;
    }

    std::unique_ptr<LocalServer> m_server;
    int m_port = 0;
    int m_otherPort = 0;
    int m_closedPort = 0;
    int m_tlsPort = 0;
};

void tst_RemoteSystemReader::initTestCase()
{
    m_server = std::make_unique<LocalServer>(
        QStringLiteral(VANTORA_SOURCE_DIR "/metrics_server.py"),
        QStringList{QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/node-exporter-1.5-captured"),
                    QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/prometheus-2.42-query-captured")});
    const QList<int> ports = m_server->ports();
    QCOMPARE(ports.size(), 4);
    m_port = ports[0];
    m_otherPort = ports[1];
    m_closedPort = ports[2];
    m_tlsPort = ports[3];
    QVERIFY(m_port > 0 && m_otherPort > 0 && m_closedPort > 0 && m_tlsPort > 0);
}

void tst_RemoteSystemReader::cleanupTestCase()
{
    m_server.reset();
}

void tst_RemoteSystemReader::answersAndFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("port");        // 0: the server's, -1: one where nothing listens
    QTest::addColumn<QString>("problem"); // empty: answers
    QTest::addColumn<int>("followed");    // redirects followed

    QTest::newRow("node_exporter") << "/metrics" << 0 << QString() << 0;
    QTest::newRow("gzip") << "/gzip" << 0 << QString() << 0;
    QTest::newRow("redirect within the server") << "/redirect-same" << 0 << QString() << 1;
    // Another port's figures would be shown as this machine's.
    QTest::newRow("redirect to another port")
        << "/redirect-other" << 0
        << QStringLiteral("redirected to http://127.0.0.1:%1/metrics, not followed") << 0;
    QTest::newRow("connection refused") << "/metrics" << -1 << "connection refused" << 0;
    QTest::newRow("accepts and never answers") << "/silent" << 0 << "no answer within 2 s" << 0;
    QTest::newRow("a byte a second") << "/trickle" << 0 << "no answer within 2 s" << 0;
    QTest::newRow("100 MiB") << "/huge" << 0 << "reply over 16 MiB" << 0;
    QTest::newRow("HTML page") << "/html" << 0 << "not node_exporter's metrics" << 0;
    QTest::newRow("not found") << "/nothing" << 0 << "the server answered HTTP 404" << 0;
    QTest::newRow("certificate no one trusts")
        << "/metrics" << -2
        << "TLS error: The certificate is self-signed, and untrusted (certificate of "
           "\"vantora-test-server\")"
        << 0;
    QTest::newRow("redirect to https")
        << "/redirect-https" << 0
        << QStringLiteral(
               "redirected to https://127.0.0.1:%1/metrics, not followed: another scheme")
        << 0;

    // Replies that would hold more memory or time than a reply should: each
    // stops at its limit, saying which.
    QTest::newRow("endless chunked reply") << "/hostile/endless" << 0 << "reply over 16 MiB" << 0;
    QTest::newRow("Content-Length of 2 GB") << "/hostile/length" << 0 << "reply over 16 MiB" << 0;
    QTest::newRow("20,000 headers of 1 KB")
        << "/hostile/headers" << 0 << "headers over 64 KiB" << 0;
    QTest::newRow("gzip of 64 MiB")
        << "/hostile/bomb/64" << 0 << "reply over 16 MiB once unpacked" << 0;
    QTest::newRow("125,000 interfaces")
        << "/hostile/interfaces" << 0 << "more than 4096 interfaces" << 0;
    QTest::newRow("redirect loop") << "/hostile/loop" << 0 << "too many redirects" << 5;
    QTest::newRow("redirect to file://")
        << "/hostile/file" << 0 << "redirect to file:// refused" << 0;
}

void tst_RemoteSystemReader::answersAndFailures()
{
    QFETCH(QString, path);
    QFETCH(int, port);
    QFETCH(QString, problem);
    QFETCH(int, followed);
    problem = problem.contains(u'%') ? problem.arg(m_otherPort) : problem;

    QUrl address = url(path, port == -1 ? m_closedPort : port == -2 ? m_tlsPort : port);
    if (port == -2)
        address.setScheme(QStringLiteral("https"));
    RemoteSystemReader reader(address);
    QSignalSpy redirects(&reader.fetcher(), &MetricsFetcher::redirected);
    const bool answered = fetchOnce(reader);
    QCOMPARE(reader.problem(), problem);
    QCOMPARE(answered, problem.isEmpty());
    QCOMPARE(reader.lastAnswer().isValid(), answered);
    QCOMPARE(redirects.count(), followed);
    if (followed > 0)
        QCOMPARE(redirects.first().first().toUrl(), url(answered ? "/metrics" : path));
    QCOMPARE(reader.redirectedTo(), answered && followed > 0 ? url("/metrics") : QUrl());

    // The figures of the captured reply, or none at all.
    const auto processors = reader.processorTicks();
    QCOMPARE(processors ? processors->size() : 0u, answered ? 15u : 0u);
    QCOMPARE(reader.memory().has_value(), answered);
    QCOMPARE(reader.rootFileSystem().value_or(DiskReading{}).sizeBytes.has_value(), answered);
    QCOMPARE(reader.networkCounters().value_or(InterfaceCounters{}).size(), answered ? 3 : 0);
    const auto disks = reader.source<DiskActivitySource>()->diskCounters();
    QCOMPARE(disks ? disks->size() : 0, answered ? 2 : 0);
    const auto pressure = reader.source<PressureSource>()->pressure();
    QCOMPARE(pressure.has_value(), answered);
    if (answered) {
        QCOMPARE(disks->value(QStringLiteral("vda")),
                 (DiskByteCounters{1582490624ull, 3804815360ull}));
        // 10.223059 s, 0 s and 2.801829 s of "some" stall.
        QCOMPARE(*pressure, (PressureReading{10223059, 0, 2801829}));
    }
}

void tst_RemoteSystemReader::servesEachReplyOnceAndKeepsItThroughFailures()
{
    RemoteSystemReader reader(url("/metrics"));
    QVERIFY(fetchOnce(reader));
    const TimedInterfaceCounters first = reader.timedNetworkCounters();
    QVERIFY(first.takenAt);
    QVERIFY(reader.processorTicks());
    QVERIFY(reader.memory());
    QVERIFY(reader.rootFileSystem().value_or(DiskReading{}).sizeBytes);
    QVERIFY(reader.source<DiskActivitySource>()->diskCounters());
    QVERIFY(reader.source<PressureSource>()->pressure());
    // The same reply again is no new reading, and no failure either.
    QVERIFY(!reader.processorTicks());
    QVERIFY(!reader.memory());
    QVERIFY(!reader.source<DiskActivitySource>()->diskCounters());
    QVERIFY(!reader.source<PressureSource>()->pressure());
    const Reading<DiskReading> disk = reader.rootFileSystem();
    QVERIFY(!disk.value_or(DiskReading{}).sizeBytes && disk.reason().isEmpty());
    QCOMPARE(reader.timedNetworkCounters().takenAt, first.takenAt);

    // The host stops answering: nothing new, the last counters with their
    // time, and the problem said.
    reader.fetcher().setTimeout(200ms);
    QSignalSpy problems(&reader, &RemoteSystemReader::problemChanged);
    const QUrl silent = url("/silent");
    RemoteSystemReader stalled(silent);
    stalled.fetcher().setTimeout(200ms);
    QVERIFY(!fetchOnce(stalled));
    QCOMPARE(stalled.problem(), QStringLiteral("no answer within 0.2 s"));
    QVERIFY(!stalled.timedNetworkCounters().takenAt);

    // A second reply is served once more, with a later time.
    QVERIFY(fetchOnce(reader));
    QVERIFY(reader.processorTicks());
    const TimedInterfaceCounters second = reader.timedNetworkCounters();
    QVERIFY(second.takenAt && *second.takenAt > *first.takenAt);
    QCOMPARE(problems.count(), 0);
}

void tst_RemoteSystemReader::passesWaitingForAReplyHaveNothingNew()
{
    using PassReadings = SystemReader::PassReadings;
    const auto ended = [](RemoteSystemReader& reader) {
        QSignalSpy spy(&reader, &RemoteSystemReader::fetchEnded);
        return QTest::qWaitFor([&] { return spy.count() > 0; }, 20000);
    };

    // Before the first reply and while the next is on its way: nothing new,
    // which is no failure. A pass asks for the next reply.
    RemoteSystemReader reader(url("/metrics"));
    QCOMPARE(reader.beginPass(), PassReadings::Unchanged);
    QVERIFY(reader.fetcher().busy());
    QVERIFY(ended(reader));
    QCOMPARE(reader.beginPass(), PassReadings::New);
    QVERIFY(reader.processorTicks());
    QCOMPARE(reader.beginPass(), PassReadings::Unchanged);
    QVERIFY(ended(reader));
    QCOMPARE(reader.beginPass(), PassReadings::New);
    QVERIFY(ended(reader));

    // Through a Prometheus server, the same scrape again: nothing new.
    RemoteSystemReader prometheus(url("/prom"), QStringLiteral("127.0.0.1:38871"));
    QVERIFY(fetchOnce(prometheus));
    QCOMPARE(prometheus.beginPass(), PassReadings::New);
    QVERIFY(prometheus.processorTicks());
    QVERIFY(ended(prometheus));
    QCOMPARE(prometheus.beginPass(), PassReadings::Unchanged);
    QVERIFY(!prometheus.processorTicks());
    QVERIFY(ended(prometheus));

    // A host that does not answer: each pass goes on, its readings absent.
    RemoteSystemReader refused(url("/metrics", m_closedPort));
    QVERIFY(!fetchOnce(refused));
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(refused.beginPass(), PassReadings::New);
        QVERIFY(!refused.processorTicks());
        QVERIFY(!refused.memory());
        QVERIFY(ended(refused));
    }

    // Through a server that scrapes every 5 s and cannot scrape the host:
    // an outage, whose readings fail once a scrape (a gap a missed bar),
    // not at every pass.
    RemoteSystemReader down(url("/down"), QStringLiteral("db-1:9100"));
    down.awaitPast();
    down.pastTaken(std::nullopt, 5.0);
    QVERIFY(ended(down));
    QVERIFY(!down.problem().isEmpty());
    QCOMPARE(down.beginPass(), PassReadings::New);
    QVERIFY(down.processorTicks().failure().unanswered);
    QVERIFY(ended(down));
    QCOMPARE(down.beginPass(), PassReadings::Unchanged);
}

void tst_RemoteSystemReader::throughPrometheusEachScrapeOnce()
{
    // The captured answer, at every request: one scrape, however often the
    // server is asked.
    RemoteSystemReader reader(url("/prom"), QStringLiteral("127.0.0.1:38871"));
    QVERIFY(fetchOnce(reader));
    QVERIFY(reader.problem().isEmpty());
    const auto processors = reader.processorTicks();
    QVERIFY(processors);
    QCOMPARE(processors->size(), 15u);
    QVERIFY(reader.memory());
    const TimedInterfaceCounters first = reader.timedNetworkCounters();
    QVERIFY(first.takenAt && first.counters && first.counters->contains(QStringLiteral("eth0")));
    // Taken when the server scraped, long before it answered.
    QVERIFY(*first.takenAt < std::chrono::steady_clock::now() - std::chrono::minutes(1));

    QVERIFY(fetchOnce(reader));
    QVERIFY(!reader.processorTicks());
    QVERIFY(!reader.memory());
    QCOMPARE(reader.timedNetworkCounters().takenAt, first.takenAt);

    // A server that scrapes every 15 s and stamps its answers with the time
    // it was asked: the readings, the interval and the rates go by the
    // scrapes' own times, each scrape is served once, and one the reader
    // missed does not make the interval 30 s.
    RemoteSystemReader scraped(url("/scrapes"), QStringLiteral("db-1:9100"));
    QVERIFY(fetchOnce(scraped));
    QCOMPARE(scraped.scrapeInterval(), 0.0);
    const auto t1 = scraped.timedNetworkCounters().takenAt;
    QVERIFY(scraped.processorTicks());
    QVERIFY(fetchOnce(scraped));
    QCOMPARE(scraped.scrapeInterval(), 15.0);
    const auto t2 = scraped.timedNetworkCounters().takenAt;
    QVERIFY(t1 && t2);
    QVERIFY(std::abs(std::chrono::duration<double>(*t2 - *t1).count() - 15.0) < 1.0);
    QCOMPARE(scraped.processorTicks()->front().user, 2000);
    QVERIFY(fetchOnce(scraped));
    QVERIFY(!scraped.processorTicks());
    QCOMPARE(scraped.timedNetworkCounters().takenAt, t2);
    QVERIFY(fetchOnce(scraped));
    QCOMPARE(scraped.processorTicks()->front().user, 4000);
    QCOMPARE(scraped.scrapeInterval(), 15.0);
    QVERIFY(fetchOnce(scraped));
    QCOMPARE(scraped.processorTicks()->front().user, 5000);
    QCOMPARE(scraped.scrapeInterval(), 15.0);

    // An address with no Prometheus server behind it: said plainly.
    RemoteSystemReader elsewhere(url("/metrics"), QStringLiteral("db-1:9100"));
    QVERIFY(!fetchOnce(elsewhere));
    QCOMPARE(elsewhere.problem(), QStringLiteral("the server answered HTTP 404"));
}

void tst_RemoteSystemReader::throughPrometheusLiveReadingsFollowThePast()
{
    // While the past is read, no request; then a reply of the past's last
    // scrape is no new reading, and the next scrape's is.
    RemoteSystemReader reader(url("/seam"), QStringLiteral("db-1:9100"));
    reader.awaitPast();
    QVERIFY(reader.processorTicks() == std::nullopt);
    QVERIFY(!reader.fetcher().busy());
    QSignalSpy ended(&reader, &RemoteSystemReader::fetchEnded);
    reader.pastTaken(1000.0, 15.0);
    QCOMPARE(reader.scrapeInterval(), 15.0); // known at once
    QVERIFY(QTest::qWaitFor([&] { return ended.count() > 0; }, 20000));
    QVERIFY(reader.problem().isEmpty());
    QVERIFY(!reader.processorTicks());
    QVERIFY(!reader.timedNetworkCounters().takenAt);
    QVERIFY(fetchOnce(reader));
    const auto processors = reader.processorTicks();
    QVERIFY(processors);
    QCOMPARE(processors->front().user, 2000);
}

void tst_RemoteSystemReader::backfillReadsTheServersPast()
{
    // The captured answers: scrapes a second apart, and the same 31 steps
    // for every range asked, which count once.
    PrometheusBackfill past(url("/prom"), QStringLiteral("127.0.0.1:41947"));
    QSignalSpy finished(&past, &PrometheusBackfill::finished);
    past.start();
    QCOMPARE(finished.count(), 0);
    QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(past.problem().isEmpty());
    QCOMPARE(past.scrapeInterval(), 1.0);
    QCOMPARE(past.newestScrape(), std::optional<double>(1798650688.53));
    const QList<PastReading>& readings = past.readings();
    QCOMPARE(readings.size(), 31);
    const auto seconds = [](const PastReading& r) {
        return std::chrono::duration<double>(r.takenAt.time_since_epoch()).count();
    };
    QVERIFY(std::abs(seconds(readings.first()) - 1798650658.53) < 1e-3);
    for (const PastReading& r : readings) {
        QVERIFY(r.continues);
        QVERIFY(r.processors && r.processors->size() == 15u);
        QVERIFY(r.memory && r.part<DiskCounters>() && r.part<PressureReading>());
        QVERIFY(r.network.contains(QStringLiteral("eth0")));
    }

    // Behind a password, with it: the same.
    PrometheusBackfill behind(url("/auth/prom"), QStringLiteral("127.0.0.1:41947"));
    behind.setAuthorization(Credentials{Credentials::Kind::Password, QStringLiteral("alice"),
                                        QStringLiteral("pa:ss w\u00f6rd")}
                                .authorization());
    QSignalSpy behindFinished(&behind, &PrometheusBackfill::finished);
    behind.start();
    QVERIFY(QTest::qWaitFor([&] { return behindFinished.count() > 0; }, 20000));
    QVERIFY(behind.problem().isEmpty());
    QCOMPARE(behind.readings().size(), 31);

    // A monitor made a moment later has its 30 bars at once.
    auto clock = std::make_shared<FakeClock>(Clock::TimePoint(1798650690s));
    Vantora monitor(std::make_shared<RemoteSystemReader>(url("/prom"), QStringLiteral("x")), clock);
    monitor.fill(readings);
    QVERIFY(QTest::qWaitFor([&] { return monitor.cpuHistory().size() == 30; }, 5000));
    QCOMPARE(monitor.cpuCoreHistory().size(), 15);
    QCOMPARE(monitor.memoryHistory().size(), 30);
    QVERIFY(monitor.cpuUsage() > 0.0 && monitor.cpuUsage() <= 100.0);
}

void tst_RemoteSystemReader::backfillFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("problem");

    QTest::newRow("range refused by the server")
        << "/norange" << false << "the server answered HTTP 503";
    QTest::newRow("no Prometheus there") << "/metrics" << false << "the server answered HTTP 404";
    QTest::newRow("nothing listening") << "" << true << "connection refused";
    QTest::newRow("behind a password, none given")
        << "/auth/prom" << false << "the server asks for credentials";
}

void tst_RemoteSystemReader::backfillFailures()
{
    // Nothing at all rather than part of the past, said once on stderr.
    QFETCH(QString, path);
    QFETCH(bool, closed);
    QFETCH(QString, problem);
    PrometheusBackfill past(url(path, closed ? m_closedPort : 0), QStringLiteral("db-1:9100"));
    QSignalSpy finished(&past, &PrometheusBackfill::finished);
    OutputCapture capture(stderr);
    past.start();
    QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(past.problem(), problem);
    QVERIFY(past.readings().isEmpty());
    QVERIFY(!past.newestScrape());
    QCOMPARE(capture.text(),
             QStringLiteral("Vantora: db-1:9100: no past figures from the server: %1\n")
                 .arg(problem)
                 .toUtf8());
}

void tst_RemoteSystemReader::countersThatMisbehave()
{
    // The monitor's passes run on a fake clock, one per reply: a pass
    // serves the reply that the pass before asked for.
    struct Rig
    {
        std::shared_ptr<RemoteSystemReader> reader;
        std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
        std::unique_ptr<Vantora> monitor;
        std::unique_ptr<QSignalSpy> networkPasses;

        explicit Rig(const QUrl& url)
            : reader(std::make_shared<RemoteSystemReader>(url)),
              monitor(std::make_unique<Vantora>(reader, clock)),
              networkPasses(
                  std::make_unique<QSignalSpy>(monitor.get(), &Vantora::networkStatsChanged))
        {}
        bool started = false;
        // One pass after its reply came, published in full. The first only
        // asks: with no reply yet it has nothing new, and publishes nothing.
        bool pass()
        {
            if (!started) {
                started = true;
                monitor->startMonitoring();
                return reader->fetcher().busy() && networkPasses->isEmpty();
            }
            if (!QTest::qWaitFor([&] { return !reader->fetcher().busy(); }, 20000))
                return false;
            const auto before = networkPasses->count();
            clock->advance(1000ms);
            return QTest::qWaitFor([&] { return networkPasses->count() > before; }, 20000);
        }
    };

    {
        // Counters that start again from near zero: no traffic and no load
        // for that pass, not a spike.
        Rig rig(url("/seq/reboot"));
        QVERIFY(rig.pass()); // asks for the first reply
        QVERIFY(rig.pass()); // the first reply
        QVERIFY(rig.pass()); // the second: 1 MB more each way, 50 % busy
        QCOMPARE(rig.monitor->cpuUsage(), 50.0);
        QCOMPARE(rig.monitor->networkStats().size(), 1);
        QVERIFY(rig.monitor->networkStats().first().rxBps() > 0);
        QVERIFY(rig.pass()); // rebooted
        QVERIFY(rig.monitor->networkStats().isEmpty());
        QCOMPARE(rig.monitor->cpuUsage(), 0.0);
    }
    {
        // A processor comes online: the two known keep their loads, the new
        // one has none to show until its second reading.
        Rig rig(url("/seq/cpus"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(rig.pass());
        QCOMPARE(rig.monitor->cpuCoreUsages(), (QList<double>{100.0, 100.0}));
        QVERIFY(rig.pass());
        const QList<double> loads = rig.monitor->cpuCoreUsages();
        QCOMPARE(loads.size(), 3);
        QCOMPARE(loads[0], 100.0);
        QCOMPARE(loads[1], 100.0);
        QVERIFY(!(loads[2] > 0.0));
    }
    {
        // No processor metric at all: no CPU figures, the rest as usual.
        Rig rig(url("/seq/nocpu"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(rig.pass());
        QVERIFY(rig.monitor->cpuHistory().isEmpty());
        QCOMPARE(rig.monitor->memoryTotal(), 8000000000ull);
        QCOMPARE(rig.monitor->memoryHistory().size(), 2);
    }
    {
        // NaN, +Inf, a negative counter, "/" given two sizes: all absent.
        Rig rig(url("/seq/badvalues"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(rig.pass());
        QVERIFY(rig.monitor->cpuHistory().isEmpty());
        QVERIFY(rig.monitor->memoryHistory().isEmpty());
        QVERIFY(rig.monitor->diskHistory().isEmpty());
        QVERIFY(rig.monitor->interfaces().isEmpty());
        QVERIFY(rig.reader->problem().isEmpty());
    }
}

void tst_RemoteSystemReader::sendsCredentials_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("instance"); // of a Prometheus server, or empty
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<QString>("problem"); // empty: answers

    using Kind = Credentials::Kind;
    const Credentials alice{Kind::Password, QStringLiteral("alice"),
                            QStringLiteral("pa:ss w\u00f6rd")};
    const Credentials token{Kind::Token, {}, QStringLiteral("tok-123")};
    const QString prometheus = QStringLiteral("127.0.0.1:38871");

    QTest::newRow("password") << "/auth/basic" << QString() << alice << QString();
    QTest::newRow("token") << "/auth/bearer" << QString() << token << QString();
    QTest::newRow("none given") << "/auth/basic" << QString() << Credentials{}
                                << "the server asks for credentials";
    QTest::newRow("wrong password")
        << "/auth/basic" << QString()
        << Credentials{Kind::Password, QStringLiteral("alice"), QStringLiteral("guess")}
        << "credentials refused";
    QTest::newRow("token not known (403)")
        << "/auth/bearer" << QString() << Credentials{Kind::Token, {}, QStringLiteral("tok-9")}
        << "credentials refused";
    QTest::newRow("redirect to the same server")
        << "/auth/redirect-same" << QString() << alice << QString();
    QTest::newRow("redirect to another server")
        << "/auth/redirect-other" << QString() << alice
        << QStringLiteral("redirected to http://127.0.0.1:%1/metrics, not followed: the "
                          "credentials are for http://127.0.0.1:%2");
    QTest::newRow("Prometheus server") << "/auth/prom" << prometheus << alice << QString();
    QTest::newRow("Prometheus server, none given")
        << "/auth/prom" << prometheus << Credentials{} << "the server asks for credentials";
}

void tst_RemoteSystemReader::sendsCredentials()
{
    QFETCH(QString, path);
    QFETCH(QString, instance);
    QFETCH(Credentials, credentials);
    QFETCH(QString, problem);
    if (problem.contains(u'%'))
        problem = problem.arg(m_otherPort).arg(m_port);

    OutputCapture stderrLines(stderr);
    RemoteSystemReader reader(url(path), instance);
    reader.setCredentials(credentials);
    const bool answered = fetchOnce(reader);
    QCOMPARE(reader.problem(), problem);
    QCOMPARE(answered, problem.isEmpty());
    if (answered) {
        const auto processors = reader.processorTicks();
        QCOMPARE(processors ? processors->size() : 0u, 15u);
    }

    // No secret on stderr, in the clear or as sent.
    const QByteArray written = stderrLines.text();
    QCOMPARE(written.isEmpty(), answered);
    if (!credentials.empty()) {
        QVERIFY(!written.contains(credentials.secret.toUtf8()));
        QVERIFY(!written.contains(credentials.authorization().mid(7)));
    }

    // The other server was never sent them, whatever led there.
    RemoteSystemReader seen(url("/authorizations"));
    QSignalSpy body(&seen.fetcher(), &MetricsFetcher::fetched);
    seen.fetcher().fetch();
    QVERIFY(QTest::qWaitFor([&] { return body.count() > 0; }, 20000));
    QVERIFY(!body.first().first().toByteArray().contains("Basic"));
}

void tst_RemoteSystemReader::heldForCredentialsAsksNothing()
{
    RemoteSystemReader reader(url("/auth/basic"));
    reader.holdForCredentials();
    reader.fetch();
    QVERIFY(!reader.fetcher().busy());
    QVERIFY(!reader.processorTicks());
    QVERIFY(reader.problem().isEmpty());

    reader.setCredentials(
        {Credentials::Kind::Password, QStringLiteral("alice"), QStringLiteral("pa:ss w\u00f6rd")});
    QVERIFY(!reader.held());
    QVERIFY(fetchOnce(reader));
}

void tst_RemoteSystemReader::saysEachProblemOnceASpell()
{
    // Two failures, an answer, two failures: the problem is said as it
    // starts, and again once it starts again.
    OutputCapture err(stderr);
    QVERIFY(err.capturing());
    RemoteSystemReader reader(url("/relapse"));
    for (const bool answers : {false, false, true, false, false})
        QCOMPARE(fetchOnce(reader), answers);
    const QByteArray line = QStringLiteral("Vantora: 127.0.0.1:%1: the server answered HTTP 503\n")
                                .arg(m_port)
                                .toUtf8();
    QCOMPARE(err.text(), line + line);
}

void tst_RemoteSystemReader::failedReadingsGiveTheirReason_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("closed");
    // Of the processors, memory and swap, the disk, disk activity and
    // pressure; empty: the section stands.
    QTest::addColumn<QStringList>("reasons");

    const QString refused = QStringLiteral("connection refused");
    const QString lacking = QStringLiteral("not in the reply");
    QTest::newRow("nothing listening")
        << "/metrics" << true << QStringList{refused, refused, refused, refused, refused};
    QTest::newRow("100 MiB") << "/huge" << false << QStringList(5, "reply over 16 MiB");
    // Memory alone, and counters of one interface.
    QTest::newRow("no processors, disks or pressure")
        << "/seq/nocpu" << false << QStringList{lacking, QString(), lacking, lacking, lacking};
}

void tst_RemoteSystemReader::failedReadingsGiveTheirReason()
{
    QFETCH(QString, path);
    QFETCH(bool, closed);
    QFETCH(QStringList, reasons);

    OutputCapture out(stdout);
    QVERIFY(out.capturing());
    const auto reader = std::make_shared<RemoteSystemReader>(url(path, closed ? m_closedPort : 0));
    const auto clock = std::make_shared<FakeClock>();
    Vantora monitor(reader, clock);
    const auto now = [&] {
        return QStringList{monitor.cpuReason(),
                           monitor.memoryReason(),
                           monitor.section<SwapSampler>()->snapshot().reason,
                           monitor.diskReason(),
                           monitor.section<DiskActivitySampler>()->snapshot().reason,
                           monitor.section<PressureSampler>()->snapshot().reason};
    };
    // The memory reading gives the swap figures: the same reason.
    reasons.insert(2, reasons[1]);
    // The first pass asks; each after it reads the reply or the failure of
    // the pass before.
    monitor.startMonitoring();
    for (int pass = 1; pass <= 3 && now() != reasons; ++pass) {
        QVERIFY(QTest::qWaitFor([&] { return !reader->fetcher().busy(); }, 20000));
        clock->advance(1000ms);
        QTest::qWaitFor([&] { return now() == reasons; }, 2000);
    }
    QCOMPARE(now(), reasons);
    // Another machine's disk failing is no failed query of this one's.
    QCOMPARE(out.text(), QByteArray());
}

void tst_RemoteSystemReader::asksNodeExporterForTheCollectorsItReads()
{
    // Asked for what its figures come from, and nothing else.
    {
        RemoteSystemReader reader(url(QStringLiteral("/collectors")));
        QVERIFY(fetchOnce(reader));
        MetricsFetcher asked(url(QStringLiteral("/asked")));
        QSignalSpy fetched(&asked, &MetricsFetcher::fetched);
        QVERIFY(asked.fetch());
        QVERIFY(fetched.wait(5000));
        const QStringList collectors =
            QString::fromUtf8(fetched.first().first().toByteArray()).trimmed().split(u' ');
        QCOMPARE(collectors, NodeExporterCollectors::wanted());
        for (const char* c : {"cpu", "meminfo", "filesystem", "netdev", "diskstats", "pressure"})
            QVERIFY2(collectors.contains(QLatin1String(c)), c);
    }
    // A node_exporter without one of them refuses the request: asked for
    // everything at once, it answers, and the refusal is no problem.
    {
        OutputCapture err(stderr);
        QVERIFY(err.capturing());
        RemoteSystemReader reader(url(QStringLiteral("/picky")));
        QSignalSpy answered(&reader, &RemoteSystemReader::answeredChanged);
        reader.fetch();
        QVERIFY(QTest::qWaitFor([&] { return answered.count() > 0; }, 20000));
        QCOMPARE(reader.problem(), QString());
        QVERIFY(reader.memory().has_value());
        QCOMPARE(reader.fetcher().url(), url(QStringLiteral("/picky")));
        QCOMPARE(err.text(), QByteArray());
    }
    // One that runs a collector only when told to (node_exporter's drm, off
    // as it starts) is asked again without it, and for the others still.
    {
        RemoteSystemReader reader(url(QStringLiteral("/nodrm")));
        QSignalSpy answered(&reader, &RemoteSystemReader::answeredChanged);
        reader.fetch();
        QVERIFY(QTest::qWaitFor([&] { return answered.count() > 0; }, 20000));
        QCOMPARE(reader.problem(), QString());
        const QUrlQuery asked(reader.fetcher().url());
        QCOMPARE(asked.allQueryItemValues(QStringLiteral("collect[]")),
                 NodeExporterCollectors::wanted(false));
        QVERIFY(!NodeExporterCollectors::wanted(false).contains(QLatin1String("drm")));
        QVERIFY(NodeExporterCollectors::wanted().contains(QLatin1String("drm")));
    }
    // An address that names its own collectors keeps them.
    QUrl own = url(QStringLiteral("/collectors"));
    own.setQuery(QStringLiteral("collect[]=cpu"));
    QCOMPARE(NodeExporterCollectors::ask(own), own);
}

void tst_RemoteSystemReader::anOutageFailsTheNetworkCounters()
{
    // Once a request has failed, the last reply's counters are an outage
    // (a gap in the rates), dated by that reply, not the same counters
    // again (which read as nothing new).
    RemoteSystemReader reader(url("/silence"));
    QVERIFY(fetchOnce(reader));
    const TimedInterfaceCounters answered = reader.timedNetworkCounters();
    QVERIFY(answered.counters);
    QVERIFY(answered.takenAt);
    QVERIFY(!fetchOnce(reader));
    const TimedInterfaceCounters silent = reader.timedNetworkCounters();
    QVERIFY(!silent.counters);
    QVERIFY(silent.counters.failure().unanswered);
    QCOMPARE(silent.takenAt, answered.takenAt);
}

void tst_RemoteSystemReader::anOutageKeepsTheLastFigures()
{
    // The host answers twice, then gives six requests no reply, then
    // answers: every section's figures stand all along, its last ones,
    // with no reason of their own (the page dims them and says since when
    // the host has not answered).
    const auto reader = std::make_shared<RemoteSystemReader>(url("/outage"));
    const auto clock = std::make_shared<FakeClock>();
    Vantora monitor(reader, clock);
    const auto standing = [&] {
        return QList<bool>{monitor.cpuAvailable(),
                           monitor.memoryAvailable(),
                           monitor.section<SwapSampler>()->snapshot().available,
                           monitor.diskAvailable(),
                           monitor.section<DiskActivitySampler>()->snapshot().available,
                           monitor.section<PressureSampler>()->snapshot().available};
    };
    const QList<bool> all(6, true);
    QSignalSpy problems(reader.get(), &RemoteSystemReader::problemChanged);
    monitor.startMonitoring();
    // Until both answers are read.
    for (int pass = 0; pass < 4 && standing() != all; ++pass) {
        QVERIFY(QTest::qWaitFor([&] { return !reader->fetcher().busy(); }, 20000));
        clock->advance(1000ms);
        QTest::qWaitFor([&] { return standing() == all; }, 2000);
    }
    QCOMPARE(standing(), all);
    const double cpu = monitor.cpuUsage();
    const quint64 used = monitor.memoryUsed();
    for (int pass = 0; pass < 10; ++pass) {
        QVERIFY(QTest::qWaitFor([&] { return !reader->fetcher().busy(); }, 20000));
        clock->advance(1000ms);
        QCoreApplication::processEvents();
        QCOMPARE(standing(), all);
        QCOMPARE(monitor.cpuReason(), QString());
        QCOMPARE(monitor.section<PressureSampler>()->snapshot().reason, QString());
    }
    // It did fail, and came back.
    QCOMPARE(problems.count(), 2);
    QVERIFY(reader->problem().isEmpty());
    QCOMPARE(monitor.cpuUsage(), cpu);
    QCOMPARE(monitor.memoryUsed(), used);
    // The silent passes are gaps in the histories, not readings.
    const auto gaps = [](const QList<Sample>& history) {
        return std::count_if(history.cbegin(), history.cend(),
                             [](const Sample& s) { return std::isnan(s.value()); });
    };
    QVERIFY(gaps(monitor.cpuHistory()) >= 4);
    QVERIFY(gaps(monitor.memoryHistory()) >= 4);
    QVERIFY(gaps(monitor.diskHistory()) >= 4);
    // The disks' rates too.
    const auto& disks = monitor.section<DiskActivitySampler>()->snapshot().history;
    QVERIFY(!disks.isEmpty());
    for (const QList<DiskIOStat>& series : disks)
        QVERIFY(std::count_if(series.cbegin(), series.cend(),
                              [](const DiskIOStat& s) { return s.gap; }) >= 4);
}

void tst_RemoteSystemReader::offersEveryDataFileSystem()
{
    // The File systems menu of another machine: every mount that holds
    // data, a bind mount and the virtual ones left out, and the chosen
    // one's figures read.
    const auto reader = std::make_shared<RemoteSystemReader>(url("/seq/mounts"));
    const auto clock = std::make_shared<FakeClock>();
    Vantora monitor(reader, clock);
    const QStringList data{"/", "/boot/efi", "/srv/data"};
    monitor.startMonitoring();
    for (int pass = 0; pass < 3 && monitor.fileSystems() != data; ++pass) {
        QVERIFY(QTest::qWaitFor([&] { return !reader->fetcher().busy(); }, 20000));
        clock->advance(1000ms);
        QTest::qWaitFor([&] { return monitor.fileSystems() == data; }, 2000);
    }
    QCOMPARE(monitor.fileSystems(), data);
    QCOMPARE(monitor.diskTotal(), quint64(100e9));

    monitor.setDiskMountPoint(QStringLiteral("/srv/data"));
    for (int pass = 0; pass < 3 && monitor.diskTotal() != quint64(2e12); ++pass) {
        QVERIFY(QTest::qWaitFor([&] { return !reader->fetcher().busy(); }, 20000));
        clock->advance(1000ms);
        QTest::qWaitFor([&] { return monitor.diskTotal() == quint64(2e12); }, 2000);
    }
    QCOMPARE(monitor.diskTotal(), quint64(2e12));
    QCOMPARE(monitor.diskFree(), quint64(1.5e12));
    QVERIFY(monitor.diskAvailable());
    QCOMPARE(monitor.diskMounted(), true);
}

void tst_RemoteSystemReader::checksTheCertificateAgainstTheMachinesCa_data()
{
    QTest::addColumn<QString>("caFile");  // empty: the system's store
    QTest::addColumn<QString>("problem"); // empty: answers

    const QString fixtures = QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/");
    QTest::newRow("the system's store")
        << QString()
        << "TLS error: The certificate is self-signed, and untrusted (certificate of "
           "\"vantora-test-server\")";
    QTest::newRow("the server's own CA") << fixtures + "test-tls-cert.pem" << QString();
    QTest::newRow("a file without a certificate")
        << fixtures + "test-tls-key.pem"
        << "CA file " + fixtures + "test-tls-key.pem holds no PEM certificate";
    QTest::newRow("no such file") << fixtures + "none.pem"
                                  << "CA file " + fixtures + "none.pem: No such file or directory";
    // Another CA than the server's: checked, and refused.
    QTest::newRow("another CA") << fixtures + "other-ca.pem"
                                << "TLS error: The certificate is self-signed, and untrusted "
                                   "(certificate of \"vantora-test-server\")";
}

void tst_RemoteSystemReader::checksTheCertificateAgainstTheMachinesCa()
{
    QFETCH(QString, caFile);
    QFETCH(QString, problem);
    QUrl address = url("/metrics", m_tlsPort);
    address.setScheme(QStringLiteral("https"));
    RemoteSystemReader reader(address);
    reader.fetcher().setCaFile(caFile);
    QCOMPARE(fetchOnce(reader), problem.isEmpty());
    QCOMPARE(reader.problem(), problem);
}

QTEST_GUILESS_MAIN(tst_RemoteSystemReader)
#include "tst_remotesystemreader.moc"
