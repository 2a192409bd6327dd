// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The machine service against the remote reader's test server (a Python
// HTTP server on 127.0.0.1): what a check of an address or of new
// credentials finds, and when it says so; the machine picked, read through
// a monitor, stopping and starting to answer and answering from where a
// redirect led; credentials kept in a fake secret store, read back without
// waiting and without asking the server anything meanwhile, and asked for
// again without a secret service; and a Prometheus machine's past, read
// once its credentials have come.

#include "FakeSecretStore.h"
#include "LocalServer.h"
#include "MachineAddress.h"
#include "MachineService.h"
#include "OutputCapture.h"
#include "SystemClock.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

class tst_RemoteMachineService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void checks_data();
    void checks();
    void checksNewCredentials_data();
    void checksNewCredentials();
    void saysWhenTheMachineStopsAnsweringAndComesBack();
    void saysWhereARedirectLed();
    void saysWhetherPrometheusOrTheMachineFails_data();
    void saysWhetherPrometheusOrTheMachineFails();
    void readsCredentialsBackWithoutWaiting();
    void withoutSecretServiceAsksEachRun();
    void readsAPrometheusMachinesPastFirst_data();
    void readsAPrometheusMachinesPastFirst();

private:
    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    MachineCredentials password(const QString& secret) const
    {
        return {MachineCredentials::Kind::Password, m_user, secret};
    }
    // How the check started ended: the problem that the call returned, or
    // what checked() said, waited for (bounded: every request ends within
    // its 2 s timeout); none when it never came.
    static std::optional<MachineService::CheckOutcome>
    outcomeOf(MachineService& service, const std::function<QString()>& start)
    {
        std::optional<MachineService::CheckOutcome> outcome;
        const QMetaObject::Connection c =
            QObject::connect(&service, &MachineService::checked,
                             [&](const MachineService::CheckOutcome& o) { outcome = o; });
        const QString problem = start();
        // Never inside the call.
        if (outcome)
            qFatal("a check ended inside the call that started it");
        if (!problem.isEmpty())
            outcome = MachineService::CheckOutcome{problem, {}, {}};
        else if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 20000))
            qWarning("a check did not end");
        QObject::disconnect(c);
        return outcome;
    }
    // A monitor on the reader of the machine picked has read its
    // processors.
    static bool reads(const std::shared_ptr<SystemReader>& reader)
    {
        Vantora monitor(reader, std::make_shared<SystemClock>());
        monitor.startMonitoring();
        return QTest::qWaitFor([&] { return !monitor.cpuCoreUsages().isEmpty(); }, 20000);
    }

    // The test server's user and password.
    const QString m_user = QStringLiteral("alice");
    const QString m_password = QStringLiteral("pa:ss w\u00f6rd");
    std::unique_ptr<LocalServer> m_server;
    int m_port = 0;
    int m_closedPort = 0;
};

void tst_RemoteMachineService::initTestCase()
{
    m_server = std::make_unique<LocalServer>(
        QStringLiteral(VANTORA_SOURCE_DIR "/metrics_server.py"),
        QStringList{QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/node-exporter-1.5-captured"),
                    QStringLiteral(VANTORA_SOURCE_DIR "/fixtures/prometheus-2.42-query-captured")});
    const QList<int> ports = m_server->ports();
    QCOMPARE(ports.size(), 4);
    m_port = ports[0];
    m_closedPort = ports[2];
}

void tst_RemoteMachineService::cleanupTestCase()
{
    m_server.reset();
}

void tst_RemoteMachineService::checks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind"); // MachineCredentials::Kind
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("atOnce"); // the problem comes back from the call
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("machine");        // it gave node_exporter's metrics
    QTest::addColumn<QStringList>("offered"); // instance and host name pairs

    const int none = int(MachineCredentials::Kind::None);
    const int password = int(MachineCredentials::Kind::Password);
    const int token = int(MachineCredentials::Kind::Token);
    const QStringList noneOffered;
    const QStringList db1{QStringLiteral("127.0.0.1:38871"), QStringLiteral("db-1")};
    QTest::newRow("node_exporter") << "/metrics" << none << QString() << QString() << false
                                   << QString() << true << noneOffered;
    QTest::newRow("connection refused")
        << QStringLiteral("127.0.0.1:%1") << none << QString() << QString() << false
        << "connection refused" << false << noneOffered;
    // The host and the same host as a Prometheus server are asked at once:
    // the page comes only once the second request has.
    QTest::newRow("both asked at once") << "/together" << none << QString() << QString() << false
                                        << "not node_exporter's metrics" << false << noneOffered;
    QTest::newRow("http to an https server")
        << "/expects-https" << none << QString() << QString() << false << "the server expects https"
        << false << noneOffered;
    QTest::newRow("HTML page") << "/html" << none << QString() << QString() << false
                               << "not node_exporter's metrics" << false << noneOffered;
    QTest::newRow("not an address")
        << "ftp://db-1" << none << QString() << QString() << true
        << "only http and https addresses are read" << false << noneOffered;
    QTest::newRow("Prometheus server")
        << "/prom" << none << QString() << QString() << false << QString() << false << db1;
    QTest::newRow("password") << "/auth/basic" << password << m_user << m_password << false
                              << QString() << true << noneOffered;
    QTest::newRow("token") << "/auth/bearer" << token << QString() << "tok-123" << false
                           << QString() << true << noneOffered;
    QTest::newRow("none given") << "/auth/basic" << none << QString() << QString() << false
                                << "the server asks for credentials" << false << noneOffered;
    QTest::newRow("wrong password") << "/auth/basic" << password << m_user << "guess" << false
                                    << "credentials refused" << false << noneOffered;
    QTest::newRow("token that cannot be sent")
        << "/auth/bearer" << token << QString() << "tok\n123" << true
        << "the token holds a space or a character that cannot be sent" << false << noneOffered;
    QTest::newRow("Prometheus server behind a password")
        << "/auth/prom" << password << m_user << m_password << false << QString() << false << db1;
}

void tst_RemoteMachineService::checks()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, user);
    QFETCH(QString, secret);
    QFETCH(bool, atOnce);
    QFETCH(QString, problem);
    QFETCH(bool, machine);
    QFETCH(QStringList, offered);
    if (text.startsWith(u'/'))
        text = address(text);
    else if (text.contains(u'%'))
        text = text.arg(m_closedPort);

    const auto service = MachineService::create(std::make_shared<FakeSecretStore>());
    const MachineCredentials credentials{MachineCredentials::Kind(kind), user, secret};
    bool returned = false;
    bool checking = false;
    const auto outcome = outcomeOf(*service, [&] {
        const QString p = service->check(text, credentials);
        returned = !p.isEmpty();
        checking = service->checking();
        return p;
    });
    QVERIFY(outcome);
    QCOMPARE(returned, atOnce);
    QCOMPARE(checking, !atOnce);
    QVERIFY(!service->checking());
    QCOMPARE(outcome->problem, problem);
    QCOMPARE(outcome->address, machine ? text : QString());
    // node_exporter's name of its host, for the machine's name.
    QCOMPARE(outcome->nodename, machine ? QStringLiteral("vm") : QString());
    QStringList pairs;
    for (const MachineService::Offered& o : outcome->offered) {
        pairs << o.instance << o.nodename;
        // The address that reads the instance through that server.
        QCOMPARE(o.address, MachineAddress::ofInstance(QUrl(text), o.instance, o.nodename));
    }
    QCOMPARE(pairs, offered);
}

void tst_RemoteMachineService::checksNewCredentials_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("problem");

    const QString instance = QStringLiteral("#instance=127.0.0.1%3A38871&nodename=db-1");
    QTest::newRow("node_exporter") << "/auth/basic" << m_password << QString();
    QTest::newRow("wrong password") << "/auth/basic"
                                    << "guess"
                                    << "credentials refused";
    // Checked on the server's list of instances, the first thing its
    // reader asks.
    QTest::newRow("through Prometheus") << "/auth/prom" + instance << m_password << QString();
    QTest::newRow("through Prometheus, wrong password") << "/auth/prom" + instance << "guess"
                                                        << "credentials refused";
}

void tst_RemoteMachineService::checksNewCredentials()
{
    QFETCH(QString, machine);
    QFETCH(QString, secret);
    QFETCH(QString, problem);
    machine = address(machine);

    const auto service = MachineService::create(std::make_shared<FakeSecretStore>());
    const auto outcome =
        outcomeOf(*service, [&] { return service->checkCredentials(machine, password(secret)); });
    QVERIFY(outcome);
    QCOMPARE(outcome->problem, problem);
    QCOMPARE(outcome->address, problem.isEmpty() ? machine : QString());
}

void tst_RemoteMachineService::saysWhenTheMachineStopsAnsweringAndComesBack()
{
    // The check takes the first answer and the first pass the second; the
    // next two fail, and the one after answers again. The passes are the
    // monitor's own, a second apart.
    const auto service = MachineService::create(std::make_shared<FakeSecretStore>());
    const QString machine = address("/flaky");
    const auto outcome =
        outcomeOf(*service, [&] { return service->check(machine, MachineCredentials{}); });
    QVERIFY(outcome && outcome->problem.isEmpty());
    QSignalSpy changed(service.get(), &MachineService::statusChanged);
    Vantora monitor(service->pick(machine, MachineCredentials::Kind::None),
                    std::make_shared<SystemClock>());
    monitor.startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return !service->status().problem.isEmpty(); }, 20000));
    QVERIFY(!monitor.cpuCoreUsages().isEmpty()); // the figures are kept
    QCOMPARE(service->status().problem, QStringLiteral("the server answered HTTP 503"));
    QVERIFY(service->status().lastAnswer.isValid());
    QVERIFY(!service->needsCredentials());
    QVERIFY(changed.count() > 0);
    QVERIFY(QTest::qWaitFor([&] { return service->status().problem.isEmpty(); }, 20000));
}

void tst_RemoteMachineService::saysWhereARedirectLed()
{
    const auto service = MachineService::create(std::make_shared<FakeSecretStore>());
    Vantora monitor(service->pick(address("/redirect-same"), MachineCredentials::Kind::None),
                    std::make_shared<SystemClock>());
    monitor.startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return !service->status().redirectedTo.isEmpty(); }, 20000));
    const MachineService::Status status = service->status();
    QVERIFY(status.problem.isEmpty());
    QVERIFY2(status.redirectedTo.startsWith(QStringLiteral("http://127.0.0.1:")),
             qPrintable(status.redirectedTo));
    QVERIFY(status.redirectedTo.endsWith(QStringLiteral("/metrics")));
}

void tst_RemoteMachineService::saysWhetherPrometheusOrTheMachineFails_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("server");        // as the status names it
    QTest::addColumn<QString>("scrapeProblem"); // the server's words
    QTest::addColumn<QByteArray>("line");       // on stderr

    // A server that answers, and reads the machine down.
    QTest::newRow("cannot scrape") << true << QString() << "connection refused"
                                   << QByteArray("Vantora: Prometheus cannot scrape "
                                                 "127.0.0.1:19109: connection refused\n");
    // A server that does not answer: the closed port.
    QTest::newRow("server down") << false << "127.0.0.1:%1" << QString()
                                 << QByteArray("Vantora: the Prometheus server at 127.0.0.1:%1: "
                                               "connection refused\n");
}

void tst_RemoteMachineService::saysWhetherPrometheusOrTheMachineFails()
{
    QFETCH(bool, serverUp);
    QFETCH(QString, server);
    QFETCH(QString, scrapeProblem);
    QFETCH(QByteArray, line);
    if (!server.isEmpty())
        server = server.arg(m_closedPort);
    line.replace("%1", QByteArray::number(m_closedPort));
    const QUrl url(serverUp ? address("/down")
                            : QStringLiteral("http://127.0.0.1:%1").arg(m_closedPort));
    const QString machine =
        MachineAddress::ofInstance(url, QStringLiteral("127.0.0.1:19109"), QStringLiteral("pf1"));
    OutputCapture stderrLines(stderr);
    const auto service = MachineService::create(std::make_shared<FakeSecretStore>());
    Vantora monitor(service->pick(machine, MachineCredentials::Kind::None),
                    std::make_shared<SystemClock>());
    monitor.startMonitoring();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const MachineService::Status s = service->status();
            return !s.problem.isEmpty() && s.server == server && s.scrapeProblem == scrapeProblem;
        },
        20000));
    QTRY_VERIFY2(stderrLines.text().contains(line), stderrLines.text().constData());
}

void tst_RemoteMachineService::readsCredentialsBackWithoutWaiting()
{
    const auto store = std::make_shared<FakeSecretStore>();
    const QString machine = address("/auth/basic");
    {
        // Kept for the run: read without asking the store.
        const auto service = MachineService::create(store);
        service->keep(machine, password(m_password));
        store->answer();
        QCOMPARE(store->secrets.keys(), QStringList{machine});
        QVERIFY(reads(service->pick(machine, MachineCredentials::Kind::Password)));
        QVERIFY(store->reads.isEmpty());
    }

    // The next run: asked for when the machine is picked, and waited for
    // with nothing asked of the server and nothing said to have failed.
    const auto service = MachineService::create(store);
    QSignalSpy wanted(service.get(), &MachineService::credentialsWanted);
    const std::shared_ptr<SystemReader> reader =
        service->pick(machine, MachineCredentials::Kind::Password);
    QCOMPARE(store->reads, QStringList{machine});
    QVERIFY(service->status().held);
    QVERIFY(service->status().readingCredentials);
    QVERIFY(service->status().problem.isEmpty());
    QVERIFY(!service->needsCredentials());

    store->answer();
    QVERIFY(!service->status().held);
    QVERIFY(reads(reader));
    QCOMPARE(wanted.count(), 0);

    // Forgotten.
    service->keep(machine, {});
    QVERIFY(store->secrets.isEmpty());
}

void tst_RemoteMachineService::withoutSecretServiceAsksEachRun()
{
    const auto store = std::make_shared<FakeSecretStore>();
    store->available = false;
    const QString machine = address("/auth/basic");
    OutputCapture stderrLines(stderr);
    {
        // Kept for the run: the machine is read again without asking.
        const auto service = MachineService::create(store);
        QSignalSpy keptChanged(service.get(), &MachineService::credentialsKeptChanged);
        QVERIFY(service->credentialsKept());
        service->keep(machine, password(m_password));
        store->answer();
        QVERIFY(!service->credentialsKept());
        QCOMPARE(keptChanged.count(), 1);
        service->pick(QString(), MachineCredentials::Kind::None);
        QVERIFY(reads(service->pick(machine, MachineCredentials::Kind::Password)));
        QVERIFY(store->reads.isEmpty());
        // Said once a run.
        service->keep(machine, password(m_password));
        store->answer();
        QCOMPARE(keptChanged.count(), 1);
    }
    QCOMPARE(stderrLines.text().count("no secret service to keep credentials in"), 1);

    // The next run asks the user once the store has said it cannot help.
    const auto service = MachineService::create(store);
    QSignalSpy wanted(service.get(), &MachineService::credentialsWanted);
    const std::shared_ptr<SystemReader> reader =
        service->pick(machine, MachineCredentials::Kind::Password);
    QCOMPARE(wanted.count(), 0);
    store->answer();
    QCOMPARE(wanted.count(), 1);
    QVERIFY(service->needsCredentials());
    QVERIFY(service->status().held);
    QVERIFY(!service->status().readingCredentials);

    const auto refused = outcomeOf(*service, [&] {
        return service->checkCredentials(machine, password(QStringLiteral("guess")));
    });
    QVERIFY(refused);
    QCOMPARE(refused->problem, QStringLiteral("credentials refused"));
    const auto served = outcomeOf(
        *service, [&] { return service->checkCredentials(machine, password(m_password)); });
    QVERIFY(served);
    QVERIFY(served->problem.isEmpty());
    service->keep(machine, password(m_password));
    store->answer();
    QVERIFY(!service->status().held);
    QVERIFY(!service->needsCredentials());
    QVERIFY(reads(reader));

    const QByteArray written = stderrLines.text();
    QVERIFY(!written.contains(m_password.toUtf8()));
    QVERIFY(!written.contains("guess"));
}

void tst_RemoteMachineService::readsAPrometheusMachinesPastFirst_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("withPassword");

    QTest::newRow("open") << "/prom" << false;
    QTest::newRow("behind a password") << "/auth/prom" << true;
}

void tst_RemoteMachineService::readsAPrometheusMachinesPastFirst()
{
    QFETCH(QString, server);
    QFETCH(bool, withPassword);
    const auto store = std::make_shared<FakeSecretStore>();
    const QString machine = MachineAddress::ofInstance(
        QUrl(address(server)), QStringLiteral("127.0.0.1:38871"), QStringLiteral("db-1"));
    const QString key = MachineAddress::readFrom(machine);
    if (withPassword) {
        const auto before = MachineService::create(store);
        before->keep(key, password(m_password));
        store->answer();
    }

    // The next run: the server is asked for the past only once the secret
    // has come, and with it; then the graphs are full at once.
    const auto service = MachineService::create(store);
    const auto kind =
        withPassword ? MachineCredentials::Kind::Password : MachineCredentials::Kind::None;
    Vantora monitor(service->pick(machine, kind), std::make_shared<SystemClock>());
    int pasts = 0;
    connect(service.get(), &MachineService::pastRead, &monitor,
            [&](const QList<PastReading>& readings) {
                ++pasts;
                monitor.fill(readings);
            });
    if (withPassword) {
        QVERIFY(monitor.cpuHistory().isEmpty());
        store->answer();
    }
    QVERIFY(QTest::qWaitFor([&] { return monitor.cpuHistory().size() == 30; }, 20000));
    QCOMPARE(pasts, 1);
    QCOMPARE(monitor.interfaces(), QStringList{QStringLiteral("eth0")});
    // How often it changes is known from the past.
    QCOMPARE(service->status().scrapeInterval, 1.0);

    // Its monitor reads the server's answer.
    monitor.startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return !monitor.cpuCoreUsages().isEmpty(); }, 20000));
    QCOMPARE(monitor.cpuCoreUsages().size(), 15);

    // And the server's alerts for the machine, firing first, those of
    // other machines left out.
    QVERIFY(QTest::qWaitFor([&] { return !service->alerts().isEmpty(); }, 20000));
    const QList<RemoteAlert> alerts = service->alerts();
    QCOMPARE(alerts.size(), 2);
    QCOMPARE(alerts[0].name, QStringLiteral("Loaded"));
    QVERIFY(alerts[0].firing);
    QCOMPARE(alerts[0].severity, QStringLiteral("info"));
    QCOMPARE(alerts[0].summary, QStringLiteral("load 6.1"));
    QCOMPARE(alerts[1].name, QStringLiteral("LoadedForAnHour"));
    QVERIFY(!alerts[1].firing);
    // Picking another machine forgets them.
    QSignalSpy changed(service.get(), &MachineService::alertsChanged);
    service->pick(QString(), MachineCredentials::Kind::None);
    QCOMPARE(changed.count(), 1);
    QVERIFY(service->alerts().isEmpty());
}

QTEST_MAIN(tst_RemoteMachineService)
#include "tst_remotemachineservice.moc"
