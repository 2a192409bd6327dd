// MachineList against the remote reader's test server (a Python HTTP
// server on 127.0.0.1): adding a machine only once its address gave
// node_exporter's metrics, what is kept in the settings and when, the
// monitor and title of the machine shown, and the line of one that stopped
// answering and came back; credentials checked, kept in a fake secret
// store and never in the settings, read back without waiting, forgotten
// with the machine, and asked for again without a secret service.

#include "FakeSecretStore.h"
#include "LocalServer.h"
#include "MachineList.h"
#include "StderrCapture.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

class tst_MachineList : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        // Settings go to a test folder, never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Vantora"));
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void addsOnlyWhatAnswers_data();
    void addsOnlyWhatAnswers();
    void showsAndForgetsMachines();
    void addsInstancesOfAPrometheusServer();
    void saysWhenTheMachineStopsAnsweringAndComesBack();
    void saysWhereARedirectLed();
    void addsWithCredentials_data();
    void addsWithCredentials();
    void readsCredentialsBackWithoutWaiting();
    void withoutSecretServiceAsksEachRun();
    void fillsAPrometheusMachineOnceItsCredentialsCome();

private:
    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    // Waits, bounded, for a check to end.
    static bool checked(MachineList& list)
    {
        return QTest::qWaitFor([&] { return !list.checking(); }, 20000);
    }

    // The whole settings file, as written.
    static QByteArray settingsText()
    {
        QFile file(QSettings().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The monitor shown has read the machine's processors.
    static bool reads(MachineList& list)
    {
        list.monitor()->startMonitoring();
        const bool read =
            QTest::qWaitFor([&] { return !list.monitor()->cpuCoreUsages().isEmpty(); }, 20000);
        list.monitor()->stopMonitoring();
        return read;
    }

    // The test server's user and password.
    const QString m_user = QStringLiteral("alice");
    const QString m_password = QStringLiteral("pa:ss w\u00f6rd");
    std::unique_ptr<LocalServer> m_server;
    int m_port = 0;
    int m_closedPort = 0;
};

void tst_MachineList::initTestCase()
{
    m_server = std::make_unique<LocalServer>(
        QStringLiteral(VANTORA_REMOTE_TESTS "/metrics_server.py"),
        QStringList{
            QStringLiteral(VANTORA_REMOTE_TESTS "/fixtures/node-exporter-1.5-captured"),
            QStringLiteral(VANTORA_REMOTE_TESTS "/fixtures/prometheus-2.42-query-captured")});
    const QList<int> ports = m_server->ports();
    QCOMPARE(ports.size(), 4);
    m_port = ports[0];
    m_closedPort = ports[2];
}

void tst_MachineList::init()
{
    QSettings().clear();
}

void tst_MachineList::cleanupTestCase()
{
    m_server.reset();
}

void tst_MachineList::addsOnlyWhatAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: added

    QTest::newRow("node_exporter") << "/metrics" << QString();
    QTest::newRow("connection refused")
        << QStringLiteral("127.0.0.1:%1") << QStringLiteral("connection refused");
    QTest::newRow("HTML page") << "/html" << QStringLiteral("not node_exporter's metrics");
    QTest::newRow("not an address") << "ftp://db-1"
                                    << "only http and https addresses are read";
}

void tst_MachineList::addsOnlyWhatAnswers()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    if (text.startsWith(u'/'))
        text = address(text);
    else if (text.contains(u'%'))
        text = text.arg(m_closedPort);

    MachineList list;
    QSignalSpy added(&list, &MachineList::added);
    list.tryAdd(text);
    QVERIFY(checked(list));
    QCOMPARE(list.checkProblem(), problem);
    if (!problem.isEmpty()) {
        QCOMPARE(added.count(), 0);
        QVERIFY(list.addresses().isEmpty());
        QVERIFY(list.current().isEmpty());
        // Nothing saved, not even an empty list.
        QVERIFY(!QSettings().contains(QStringLiteral("machines/addresses")));
        return;
    }
    QCOMPARE(added.count(), 1);
    QCOMPARE(list.addresses(), QStringList{text});
    QCOMPARE(list.current(), text);
    QCOMPARE(QSettings().value(QStringLiteral("machines/addresses")).toStringList(),
             QStringList{text});
}

void tst_MachineList::showsAndForgetsMachines()
{
    MachineList list;
    Vantora* const local = list.monitor();
    QVERIFY(local);
    QCOMPARE(list.title(), QStringLiteral("Vantora"));
    list.tryAdd(address("/metrics"));
    QVERIFY(checked(list));
    QVERIFY(list.checkProblem().isEmpty());

    // Picked at once, on a monitor of its own.
    const QString name = QStringLiteral("127.0.0.1:%1").arg(m_port);
    QCOMPARE(list.names(), QStringList{name});
    QCOMPARE(list.title(), QStringLiteral("Vantora \u2014 ") + name);
    QVERIFY(list.monitor() && list.monitor() != local);

    // This computer comes back with the very monitor it had; picking the
    // machine again gives it a fresh one.
    QPointer<Vantora> remote = list.monitor();
    list.pick(QString());
    QCOMPARE(list.monitor(), local);
    QCOMPARE(list.title(), QStringLiteral("Vantora"));
    QVERIFY(QTest::qWaitFor([&] { return remote.isNull(); }, 5000));
    list.pick(address("/metrics"));
    QVERIFY(list.monitor() != local);

    // Kept across runs; the settings are written only by adding and
    // removing.
    {
        MachineList again;
        QCOMPARE(again.addresses(), QStringList{address("/metrics")});
        QVERIFY(again.current().isEmpty());
    }
    list.remove(address("/metrics"));
    QVERIFY(list.addresses().isEmpty());
    QCOMPARE(list.monitor(), local);
    QCOMPARE(QSettings().value(QStringLiteral("machines/addresses")).toStringList(), QStringList());
}

void tst_MachineList::addsInstancesOfAPrometheusServer()
{
    // No node_exporter at the address, but a Prometheus server that
    // scrapes one.
    MachineList list;
    QSignalSpy added(&list, &MachineList::added);
    list.tryAdd(address("/prom"));
    QVERIFY(checked(list));
    QVERIFY(list.checkProblem().isEmpty());
    QCOMPARE(added.count(), 0);
    QCOMPARE(list.offeredInstances(), QStringList{QStringLiteral("127.0.0.1:38871")});
    QCOMPARE(list.offeredNames(), QStringList{QStringLiteral("db-1")});

    list.addOffered({QStringLiteral("127.0.0.1:38871")});
    QCOMPARE(added.count(), 1);
    QVERIFY(list.offeredInstances().isEmpty());
    QCOMPARE(list.names(), QStringList{QStringLiteral("db-1 (via 127.0.0.1)")});
    QCOMPARE(list.title(), QStringLiteral("Vantora \u2014 db-1 (via 127.0.0.1)"));
    // Read again from the settings, the same machine.
    MachineList again;
    QCOMPARE(again.addresses(), list.addresses());
    QCOMPARE(again.names(), list.names());

    // Its graphs are full before any pass, from the server's store, and
    // the menu says how often it changes.
    QVERIFY(QTest::qWaitFor([&] { return list.monitor()->cpuHistory().size() == 30; }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return !list.monitor()->interfaces().isEmpty(); }, 20000));
    QCOMPARE(list.monitor()->interfaces(), QStringList{QStringLiteral("eth0")});
    QCOMPARE(list.names(), QStringList{QStringLiteral("db-1 (via 127.0.0.1), updates every 1 s")});

    // Its monitor reads the server's answer.
    list.monitor()->startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return !list.monitor()->cpuCoreUsages().isEmpty(); }, 20000));
    QCOMPARE(list.monitor()->cpuCoreUsages().size(), 15);
    list.monitor()->stopMonitoring();
}

void tst_MachineList::saysWhenTheMachineStopsAnsweringAndComesBack()
{
    // The check takes the first answer and the first pass the second; the
    // next two fail, and the one after answers again. The passes are the
    // monitor's own, a second apart.
    MachineList list;
    list.tryAdd(address("/flaky"));
    QVERIFY(checked(list));
    QVERIFY(list.checkProblem().isEmpty());
    list.monitor()->startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return list.stale(); }, 20000));
    QVERIFY(!list.monitor()->cpuCoreUsages().isEmpty()); // the figures are kept
    const QRegularExpression line(
        QStringLiteral("^127\\.0\\.0\\.1:%1 has not answered since \\d\\d:\\d\\d:\\d\\d "
                       "\\(the server answered HTTP 503\\)$")
            .arg(m_port));
    QVERIFY2(line.match(list.statusText()).hasMatch(), qPrintable(list.statusText()));
    QVERIFY(QTest::qWaitFor([&] { return !list.stale(); }, 20000));
    QVERIFY(list.statusText().isEmpty());
    list.monitor()->stopMonitoring();
}

void tst_MachineList::saysWhereARedirectLed()
{
    MachineList list;
    list.tryAdd(address("/redirect-same"));
    QVERIFY(checked(list));
    QVERIFY(list.checkProblem().isEmpty());
    list.monitor()->startMonitoring();
    QVERIFY(QTest::qWaitFor([&] { return !list.statusText().isEmpty(); }, 20000));
    QVERIFY(!list.stale());
    QVERIFY2(list.statusText().startsWith(
                 QStringLiteral("127.0.0.1:%1 answers from http://127.0.0.1:").arg(m_port)),
             qPrintable(list.statusText()));
    QVERIFY(list.statusText().endsWith(QStringLiteral("/metrics (redirected)")));
    list.monitor()->stopMonitoring();
}

void tst_MachineList::addsWithCredentials_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("authentication");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("problem"); // empty: added

    const QString user = m_user;
    const QString password = m_password;
    QTest::newRow("password") << "/auth/basic" << int(MachineList::PasswordAuthentication) << user
                              << password << QString();
    QTest::newRow("token") << "/auth/bearer" << int(MachineList::TokenAuthentication) << QString()
                           << "tok-123" << QString();
    QTest::newRow("none given") << "/auth/basic" << int(MachineList::NoAuthentication) << QString()
                                << QString() << "the server asks for credentials";
    QTest::newRow("wrong password")
        << "/auth/basic" << int(MachineList::PasswordAuthentication) << user << "guess"
        << "credentials refused";
    QTest::newRow("token that cannot be sent")
        << "/auth/bearer" << int(MachineList::TokenAuthentication) << QString() << "tok\n123"
        << "the token holds a space or a character that cannot be sent";
}

void tst_MachineList::addsWithCredentials()
{
    QFETCH(QString, path);
    QFETCH(int, authentication);
    QFETCH(QString, user);
    QFETCH(QString, secret);
    QFETCH(QString, problem);

    const auto store = std::make_shared<FakeSecretStore>();
    MachineList list(store);
    const QString text = address(path);
    list.tryAdd(text, authentication, user, secret);
    QVERIFY(checked(list));
    QCOMPARE(list.checkProblem(), problem);
    store->answer();
    if (!problem.isEmpty()) {
        QVERIFY(list.addresses().isEmpty());
        QVERIFY(store->secrets.isEmpty());
        return;
    }
    QCOMPARE(list.addresses(), QStringList{text});
    QCOMPARE(list.authenticationOf(text), authentication);
    // In the store under the address read; in the settings, only which
    // kind the server asks for.
    QCOMPARE(store->secrets.keys(), QStringList{text});
    const QByteArray settings = settingsText();
    const QString kind = authentication == MachineList::PasswordAuthentication
                             ? QStringLiteral("password")
                             : QStringLiteral("token");
    QCOMPARE(QSettings().value(QStringLiteral("machines/authentication")).toStringList(),
             QStringList{kind + u' ' + text});
    QVERIFY(settings.contains(text.toUtf8()));
    QVERIFY(!settings.contains(secret.toUtf8()));
    QVERIFY(!settings.contains(QUrl::toPercentEncoding(secret)));
    QVERIFY(!settings.contains(m_user.toUtf8()));
    QVERIFY(reads(list));
}

void tst_MachineList::readsCredentialsBackWithoutWaiting()
{
    const auto store = std::make_shared<FakeSecretStore>();
    const QString text = address("/auth/basic");
    {
        MachineList list(store);
        list.tryAdd(text, MachineList::PasswordAuthentication, m_user, m_password);
        QVERIFY(checked(list));
        store->answer();
    }

    // The next run: asked for when the machine is picked, and waited for
    // with nothing asked of the server and nothing said to have failed.
    MachineList list(store);
    QCOMPARE(list.authenticationOf(text), int(MachineList::PasswordAuthentication));
    QVERIFY(store->reads.isEmpty());
    QSignalSpy wanted(&list, &MachineList::credentialsWanted);
    list.pick(text);
    QCOMPARE(store->reads, QStringList{text});
    QCOMPARE(list.statusText(),
             QStringLiteral("Reading the credentials for 127.0.0.1:%1\u2026").arg(m_port));
    QVERIFY(!list.stale());

    store->answer();
    QVERIFY(list.statusText().isEmpty());
    QVERIFY(reads(list));
    QCOMPARE(wanted.count(), 0);

    // Forgotten with the machine.
    list.remove(text);
    QVERIFY(store->secrets.isEmpty());
    QVERIFY(!QSettings().contains(QStringLiteral("machines/authentication")));
}

void tst_MachineList::withoutSecretServiceAsksEachRun()
{
    const auto store = std::make_shared<FakeSecretStore>();
    store->available = false;
    const QString text = address("/auth/basic");
    StderrCapture stderrLines;
    {
        // Kept for the run: the machine is read again without asking.
        MachineList list(store);
        QVERIFY(list.credentialsKept());
        list.tryAdd(text, MachineList::PasswordAuthentication, m_user, m_password);
        QVERIFY(checked(list));
        store->answer();
        QVERIFY(!list.credentialsKept());
        list.pick(QString());
        list.pick(text);
        QVERIFY(store->reads.isEmpty());
        QVERIFY(reads(list));
    }
    QCOMPARE(stderrLines.text().count("no secret service to keep credentials in"), 1);

    // The next run asks the user, once the store has said it cannot help,
    // and again each time the machine is picked while they are missing.
    MachineList list(store);
    QSignalSpy wanted(&list, &MachineList::credentialsWanted);
    list.pick(text);
    QCOMPARE(wanted.count(), 0);
    store->answer();
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.first().first().toString(), text);
    QCOMPARE(
        list.statusText(),
        QStringLiteral("127.0.0.1:%1 needs credentials: pick it again to give them").arg(m_port));
    list.pick(text);
    QCOMPARE(wanted.count(), 2);

    QSignalSpy added(&list, &MachineList::added);
    list.giveCredentials(text, MachineList::PasswordAuthentication, m_user,
                         QStringLiteral("guess"));
    QVERIFY(checked(list));
    QCOMPARE(list.checkProblem(), QStringLiteral("credentials refused"));
    QCOMPARE(added.count(), 0);
    list.giveCredentials(text, MachineList::PasswordAuthentication, m_user, m_password);
    QVERIFY(checked(list));
    QVERIFY(list.checkProblem().isEmpty());
    QCOMPARE(added.count(), 1);
    store->answer();
    QVERIFY(list.statusText().isEmpty());
    QVERIFY(reads(list));

    const QByteArray written = stderrLines.text();
    QVERIFY(!written.contains(m_password.toUtf8()));
    QVERIFY(!written.contains("guess"));
}

void tst_MachineList::fillsAPrometheusMachineOnceItsCredentialsCome()
{
    const auto store = std::make_shared<FakeSecretStore>();
    QString machine;
    {
        MachineList list(store);
        list.tryAdd(address("/auth/prom"), MachineList::PasswordAuthentication, m_user, m_password);
        QVERIFY(checked(list));
        QCOMPARE(list.offeredInstances(), QStringList{QStringLiteral("127.0.0.1:38871")});
        list.addOffered(list.offeredInstances());
        store->answer();
        machine = list.current();
    }
    // The next run: the server is asked for the past only once the secret
    // has come, and with it; then the graphs are full at once.
    MachineList list(store);
    list.pick(machine);
    QVERIFY(list.monitor()->cpuHistory().isEmpty());
    store->answer();
    QVERIFY(QTest::qWaitFor([&] { return list.monitor()->cpuHistory().size() == 30; }, 20000));
}

QTEST_MAIN(tst_MachineList)
#include "tst_machinelist.moc"
