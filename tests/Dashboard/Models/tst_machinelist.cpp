// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MachineList on a fake machine service: adding a machine only once its
// check found node_exporter's metrics, or the instances a Prometheus server
// offers; what is kept in the settings and when, and what is passed over
// there; the monitor and title of the machine shown, its past, and the line
// of one that stopped answering, came back or answers from elsewhere;
// credentials handed to the service by the address read and never written
// to the settings, their kind kept, forgotten with the last machine read at
// that address, and asked for again when the service says so.

#include "FakeMachineService.h"
#include "MachineAddress.h"
#include "MachineList.h"
#include "TestSettings.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString addressesKey = QStringLiteral("machines/addresses");
const QString authenticationKey = QStringLiteral("machines/authentication");

} // namespace

Q_DECLARE_METATYPE(RemoteAlert)

class tst_MachineList : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init();
    void addsOnlyWhatAnswers_data();
    void addsOnlyWhatAnswers();
    void showsAndForgetsMachines();
    void passesOverWhatItDidNotWrite();
    void addsInstancesOfAPrometheusServer();
    void namesAHostByItsNodenameEitherWay();
    void saysHowTheMachineShownAnswers_data();
    void saysHowTheMachineShownAnswers();
    void addsWithCredentials_data();
    void addsWithCredentials();
    void readsCredentialsBackWithoutWaiting();
    void forgetsCredentialsWithTheLastMachineReadThere();
    void asksForCredentialsWhenTheServiceSays();
    void linesThePrometheusAlerts_data();
    void linesThePrometheusAlerts();
    void showsTheServersAlertsForTheMachineShown();

private:
    // A machine list on a fake service, which it owns.
    struct Rig
    {
        FakeMachineService* service = new FakeMachineService;
        MachineList list{std::unique_ptr<MachineService>(service)};
    };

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
    // Adds a machine whose check finds node_exporter at that address.
    static void add(Rig& rig, const QString& address, int authentication = 0,
                    const QString& user = {}, const QString& secret = {})
    {
        rig.list.tryAdd(address, authentication, user, secret);
        rig.service->finishCheck({{}, address, {}});
    }

    const QString m_machine = QStringLiteral("http://127.0.0.1:9200/metrics");
    const QString m_server = QStringLiteral("http://prom:9090");
    const QString m_user = QStringLiteral("alice");
    const QString m_password = QStringLiteral("pa:ss w\u00f6rd");
};

void tst_MachineList::init()
{
    TestSettings::forget();
}

void tst_MachineList::addsOnlyWhatAnswers_data()
{
    QTest::addColumn<QString>("atOnce");  // what the check said without asking
    QTest::addColumn<QString>("problem"); // what it said after; both empty: added

    QTest::newRow("node_exporter") << QString() << QString();
    QTest::newRow("connection refused") << QString() << QStringLiteral("connection refused");
    QTest::newRow("HTML page") << QString() << QStringLiteral("not node_exporter's metrics");
    QTest::newRow("not an address")
        << QStringLiteral("only http and https addresses are read") << QString();
}

void tst_MachineList::addsOnlyWhatAnswers()
{
    QFETCH(QString, atOnce);
    QFETCH(QString, problem);

    Rig rig;
    MachineList& list = rig.list;
    rig.service->problemAtOnce = atOnce;
    QSignalSpy added(&list, &MachineList::added);
    QSignalSpy checkChanged(&list, &MachineList::checkChanged);
    list.tryAdd(QStringLiteral("db-1"));
    QCOMPARE(rig.service->checkedText, QStringLiteral("db-1"));
    QCOMPARE(list.checking(), atOnce.isEmpty());
    QCOMPARE(checkChanged.count(), 1);
    if (atOnce.isEmpty())
        rig.service->finishCheck({problem, problem.isEmpty() ? m_machine : QString(), {}});
    QVERIFY(!list.checking());
    problem += atOnce;
    QCOMPARE(list.checkProblem(), problem);
    if (!problem.isEmpty()) {
        QCOMPARE(added.count(), 0);
        QVERIFY(list.addresses().isEmpty());
        QVERIFY(list.current().isEmpty());
        // Nothing saved, not even an empty list.
        QVERIFY(!QSettings().contains(addressesKey));
        // Said until the next check, or until the dialog lets it go.
        list.cancelCheck();
        QVERIFY(list.checkProblem().isEmpty());
        return;
    }
    QCOMPARE(added.count(), 1);
    QCOMPARE(list.addresses(), QStringList{m_machine});
    QCOMPARE(list.current(), m_machine);
    QCOMPARE(QSettings().value(addressesKey).toStringList(), QStringList{m_machine});
    QVERIFY(!QSettings().contains(authenticationKey));
}

void tst_MachineList::showsAndForgetsMachines()
{
    Rig rig;
    MachineList& list = rig.list;
    Vantora* const local = list.monitor();
    QVERIFY(local);
    QCOMPARE(list.localMonitor(), local);
    QCOMPARE(list.title(), QStringLiteral("Vantora"));
    add(rig, m_machine);
    QVERIFY(list.checkProblem().isEmpty());

    // Picked at once, on a monitor of its own, which reads the service's
    // reader.
    const QString name = QStringLiteral("127.0.0.1:9200");
    QCOMPARE(rig.service->picked, m_machine);
    QCOMPARE(list.names(), QStringList{name});
    // Ending in the app's name, to which Qt adds it to no title that
    // already ends with it.
    QCOMPARE(list.title(), name + QStringLiteral(" \u2014 Vantora"));
    QVERIFY(list.monitor() && list.monitor() != local);
    QVERIFY(reads(list));

    // This computer comes back with the very monitor it had; picking the
    // machine again gives it a fresh one.
    QPointer<Vantora> remote = list.monitor();
    list.pick(QString());
    QVERIFY(rig.service->picked.isEmpty());
    QCOMPARE(list.monitor(), local);
    QCOMPARE(list.title(), QStringLiteral("Vantora"));
    QVERIFY(QTest::qWaitFor([&] { return remote.isNull(); }, 5000));
    list.pick(m_machine);
    QVERIFY(list.monitor() != local);
    // An address not in the list shows this computer.
    list.pick(QStringLiteral("http://db-9:9100/metrics"));
    QCOMPARE(list.monitor(), local);
    QVERIFY(list.current().isEmpty());
    list.pick(m_machine);

    // Kept across runs; the settings are written only by adding and
    // removing.
    {
        Rig again;
        QCOMPARE(again.list.addresses(), QStringList{m_machine});
        QVERIFY(again.list.current().isEmpty());
    }
    list.remove(m_machine);
    QVERIFY(list.addresses().isEmpty());
    QCOMPARE(list.monitor(), local);
    QVERIFY(rig.service->picked.isEmpty());
    QCOMPARE(QSettings().value(addressesKey).toStringList(), QStringList());
}

void tst_MachineList::passesOverWhatItDidNotWrite()
{
    const QString other = QStringLiteral("https://db-2:9100/metrics");
    QSettings().setValue(addressesKey, QStringList{m_machine, QStringLiteral("ftp://db-1/metrics"),
                                                   QStringLiteral("http://bob@db-1:9100/metrics"),
                                                   m_machine, QStringLiteral("not a url"), other});
    QSettings().setValue(authenticationKey,
                         QStringList{QStringLiteral("token ") + other,
                                     QStringLiteral("password http://db-3:9100/metrics"),
                                     QStringLiteral("secret ") + m_machine, m_machine});
    Rig rig;
    QCOMPARE(rig.list.addresses(), (QStringList{m_machine, other}));
    QCOMPARE(rig.list.authenticationOf(other), int(MachineList::TokenAuthentication));
    QCOMPARE(rig.list.authenticationOf(m_machine), int(MachineList::NoAuthentication));
    // Picked with the kind its server asks for.
    rig.list.pick(other);
    QCOMPARE(rig.service->pickedKind, MachineCredentials::Kind::Token);
    rig.list.pick(m_machine);
    QCOMPARE(rig.service->pickedKind, MachineCredentials::Kind::None);
}

void tst_MachineList::addsInstancesOfAPrometheusServer()
{
    // No node_exporter at the address, but a Prometheus server that
    // scrapes two.
    Rig rig;
    MachineList& list = rig.list;
    QSignalSpy added(&list, &MachineList::added);
    const QString db1 = MachineAddress::ofInstance(QUrl(m_server), QStringLiteral("db-1:9100"),
                                                   QStringLiteral("db-1"));
    const QString db2 = MachineAddress::ofInstance(QUrl(m_server), QStringLiteral("db-2:9100"),
                                                   QStringLiteral("db-2"));
    list.tryAdd(m_server);
    rig.service->finishCheck({{},
                              {},
                              {{db1, QStringLiteral("db-1:9100"), QStringLiteral("db-1")},
                               {db2, QStringLiteral("db-2:9100"), QStringLiteral("db-2")}}});
    QVERIFY(!list.checking());
    QVERIFY(list.checkProblem().isEmpty());
    QCOMPARE(added.count(), 0);
    QCOMPARE(list.offeredInstances(),
             (QStringList{QStringLiteral("db-1:9100"), QStringLiteral("db-2:9100")}));
    QCOMPARE(list.offeredNames(), (QStringList{QStringLiteral("db-1"), QStringLiteral("db-2")}));

    // An instance that was not offered is passed over.
    list.addOffered({QStringLiteral("db-2:9100"), QStringLiteral("db-9:9100")});
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().first().toString(), db2);
    QVERIFY(list.offeredInstances().isEmpty());
    QCOMPARE(list.addresses(), QStringList{db2});
    QCOMPARE(list.names(), QStringList{QStringLiteral("db-2 (via prom)")});
    QCOMPARE(list.title(), QStringLiteral("db-2 (via prom) \u2014 Vantora"));
    // Read again from the settings, the same machine.
    {
        Rig again;
        QCOMPARE(again.list.addresses(), list.addresses());
        QCOMPARE(again.list.names(), list.names());
    }

    // Its graphs are full before any pass, from the server's store, and
    // the menu says how often it changes.
    QList<PastReading> past;
    const Clock::TimePoint now = std::chrono::system_clock::now();
    for (int i = 40; i > 0; --i) {
        PastReading r;
        r.takenAt = now - std::chrono::seconds(i);
        r.processors = std::vector<ProcessorTicks>{{40 * (40 - i), 0, 60 * (40 - i), 0, true}};
        r.network = {{QStringLiteral("eth0"), {quint64(1000 * (40 - i)), 0, true}}};
        past.append(r);
    }
    rig.service->givePast(past);
    QVERIFY(QTest::qWaitFor([&] { return list.monitor()->cpuHistory().size() == 30; }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return !list.monitor()->interfaces().isEmpty(); }, 20000));
    QCOMPARE(list.monitor()->interfaces(), QStringList{QStringLiteral("eth0")});
    QSignalSpy machinesChanged(&list, &MachineList::machinesChanged);
    MachineService::Status status;
    status.scrapeInterval = 1.0;
    rig.service->setStatus(status);
    QCOMPARE(machinesChanged.count(), 1);
    QCOMPARE(list.names(), QStringList{QStringLiteral("db-2 (via prom), updates every 1 s")});
    // Said again only when it changes.
    rig.service->setStatus(status);
    QCOMPARE(machinesChanged.count(), 1);

    // The past of a machine shown goes to its own monitor, never to this
    // computer's.
    list.pick(QString());
    const qsizetype localHistory = list.localMonitor()->cpuHistory().size();
    rig.service->givePast(past);
    // A fill is posted through the monitor's queue, which one turn of the
    // event loop delivers.
    QTest::qWait(0);
    QCOMPARE(list.localMonitor()->cpuHistory().size(), localHistory);
    QCOMPARE(list.names(), QStringList{QStringLiteral("db-2 (via prom)")});
}

void tst_MachineList::namesAHostByItsNodenameEitherWay()
{
    // The same host read directly and through a Prometheus server is named
    // by node_exporter's name of it both ways, its address beside; one
    // whose node_exporter gives no name goes by its address.
    Rig rig;
    const QString direct = QStringLiteral("http://169.254.70.2:9100/metrics");
    rig.list.tryAdd(direct);
    rig.service->finishCheck({{}, direct, {}, QStringLiteral("pf1")});
    const QString via =
        MachineAddress::ofInstance(QUrl(QStringLiteral("http://127.0.0.1:9090")),
                                   QStringLiteral("169.254.70.2:9100"), QStringLiteral("pf1"));
    rig.list.tryAdd(QStringLiteral("http://127.0.0.1:9090"));
    rig.service->finishCheck(
        {{}, {}, {{via, QStringLiteral("169.254.70.2:9100"), QStringLiteral("pf1")}}});
    rig.list.addOffered({QStringLiteral("169.254.70.2:9100")});
    add(rig, m_machine);
    const QStringList names{QStringLiteral("pf1 (169.254.70.2)"),
                            QStringLiteral("pf1 (via 127.0.0.1)"),
                            QStringLiteral("127.0.0.1:9200")};
    QCOMPARE(rig.list.names().size(), 3);
    QCOMPARE(rig.list.names()[0], names[0]);
    QCOMPARE(rig.list.names()[2], names[2]);
    QVERIFY(rig.list.names()[1].startsWith(names[1]));
    // Read from the settings, the same names; the one read directly still
    // at its metrics.
    Rig again;
    QCOMPARE(again.list.names()[0], names[0]);
    again.list.pick(again.list.addresses()[0]);
    QCOMPARE(again.service->picked, again.list.addresses()[0]);
    QCOMPARE(MachineAddress::readFrom(again.list.addresses()[0]), direct);
}

void tst_MachineList::saysHowTheMachineShownAnswers_data()
{
    QTest::addColumn<bool>("answeredBefore");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("redirectedTo");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<QString>("line"); // a pattern
    // Through a Prometheus server (pf1 through 127.0.0.1:9090), when
    // either is given: the server that does not answer, or why it cannot
    // scrape the machine.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("scrapeProblem");

    QTest::newRow("stopped answering")
        << true << "the server answered HTTP 503" << QString() << true
        << "^127\\.0\\.0\\.1:9200 has not answered since \\d\\d:\\d\\d:\\d\\d "
           "\\(the server answered HTTP 503\\)$"
        << QString() << QString();
    QTest::newRow("never answered") << false << "connection refused" << QString() << true
                                    << "^127\\.0\\.0\\.1:9200 has not answered \\(connection "
                                       "refused\\)$"
                                    << QString() << QString();
    QTest::newRow("redirected") << true << QString() << "http://127.0.0.1:9300/metrics" << false
                                << "^127\\.0\\.0\\.1:9200 answers from "
                                   "http://127\\.0\\.0\\.1:9300/metrics \\(redirected\\)$"
                                << QString() << QString();
    QTest::newRow("answers") << true << QString() << QString() << false << QString() << QString()
                             << QString();
    QTest::newRow("Prometheus cannot scrape it")
        << true << "the server has no node_exporter figures for pf1:9100" << QString() << true
        << "^Prometheus cannot scrape pf1: connection refused$" << QString()
        << "connection refused";
    QTest::newRow("Prometheus does not answer")
        << true << "connection refused" << QString() << true
        << "^The Prometheus server at 127\\.0\\.0\\.1:9090 does not answer \\(connection "
           "refused\\)$"
        << "127.0.0.1:9090" << QString();
}

void tst_MachineList::saysHowTheMachineShownAnswers()
{
    QFETCH(bool, answeredBefore);
    QFETCH(QString, problem);
    QFETCH(QString, redirectedTo);
    QFETCH(bool, stale);
    QFETCH(QString, line);
    QFETCH(QString, server);
    QFETCH(QString, scrapeProblem);

    Rig rig;
    MachineList& list = rig.list;
    const bool throughPrometheus = !server.isEmpty() || !scrapeProblem.isEmpty();
    add(rig, throughPrometheus
                 ? MachineAddress::ofInstance(QUrl(QStringLiteral("http://127.0.0.1:9090")),
                                              QStringLiteral("pf1:9100"), QStringLiteral("pf1"))
                 : m_machine);
    QVERIFY(list.statusText().isEmpty());
    QSignalSpy changed(&list, &MachineList::statusChanged);
    MachineService::Status status;
    if (answeredBefore)
        status.lastAnswer = QDateTime::currentDateTime();
    status.problem = problem;
    status.redirectedTo = redirectedTo;
    status.server = server;
    status.scrapeProblem = scrapeProblem;
    rig.service->setStatus(status);
    QCOMPARE(list.stale(), stale);
    QVERIFY2(QRegularExpression(line).match(list.statusText()).hasMatch(),
             qPrintable(list.statusText()));
    QCOMPARE(changed.count(), line.isEmpty() ? 0 : 1);
    // The figures are kept.
    QVERIFY(reads(list));

    // Answering again ends it; this computer never has one.
    if (!line.isEmpty()) {
        rig.service->setStatus({});
        QVERIFY(!list.stale());
        QVERIFY(list.statusText().isEmpty());
        rig.service->setStatus(status);
        list.pick(QString());
        QVERIFY(!list.stale());
        QVERIFY(list.statusText().isEmpty());
    }
}

void tst_MachineList::addsWithCredentials_data()
{
    QTest::addColumn<int>("authentication");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("kind"); // in the settings

    QTest::newRow("password") << int(MachineList::PasswordAuthentication) << m_user << m_password
                              << "password";
    QTest::newRow("token") << int(MachineList::TokenAuthentication) << QString() << "tok-123"
                           << "token";
}

void tst_MachineList::addsWithCredentials()
{
    QFETCH(int, authentication);
    QFETCH(QString, user);
    QFETCH(QString, secret);
    QFETCH(QString, kind);

    Rig rig;
    MachineList& list = rig.list;
    const QString text = QStringLiteral("https://db-1:9200/metrics");
    add(rig, text, authentication, user, secret);
    const MachineCredentials given{MachineCredentials::kindNamed(kind), user, secret};
    QCOMPARE(rig.service->checkedCredentials, given);
    QCOMPARE(list.addresses(), QStringList{text});
    QCOMPARE(list.authenticationOf(text), authentication);
    // Kept under the address read, before the machine is read with them; in
    // the settings, only which kind the server asks for.
    QCOMPARE(rig.service->kept, (QList<std::pair<QString, MachineCredentials>>{{text, given}}));
    QCOMPARE(rig.service->picked, text);
    QCOMPARE(rig.service->pickedKind, given.kind);
    const QByteArray settings = settingsText();
    QCOMPARE(QSettings().value(authenticationKey).toStringList(), QStringList{kind + u' ' + text});
    QVERIFY(settings.contains(text.toUtf8()));
    QVERIFY(!settings.contains(secret.toUtf8()));
    QVERIFY(!settings.contains(QUrl::toPercentEncoding(secret)));
    QVERIFY(!settings.contains(m_user.toUtf8()));
    QVERIFY(reads(list));
}

void tst_MachineList::readsCredentialsBackWithoutWaiting()
{
    const QString text = QStringLiteral("https://db-1:9200/metrics");
    {
        Rig rig;
        add(rig, text, MachineList::PasswordAuthentication, m_user, m_password);
    }

    // The next run: the service reads them when the machine is picked, and
    // the line says so meanwhile, with nothing said to have failed.
    Rig rig;
    MachineList& list = rig.list;
    QCOMPARE(list.authenticationOf(text), int(MachineList::PasswordAuthentication));
    QSignalSpy wanted(&list, &MachineList::credentialsWanted);
    MachineService::Status status;
    status.held = true;
    status.readingCredentials = true;
    list.pick(text);
    QCOMPARE(rig.service->pickedKind, MachineCredentials::Kind::Password);
    rig.service->setStatus(status);
    QCOMPARE(list.statusText(), QStringLiteral("Reading the credentials for db-1:9200\u2026"));
    QVERIFY(!list.stale());

    rig.service->setStatus({});
    QVERIFY(list.statusText().isEmpty());
    QVERIFY(reads(list));
    QCOMPARE(wanted.count(), 0);
    QVERIFY(rig.service->kept.isEmpty());

    // Forgotten with the machine.
    list.remove(text);
    QCOMPARE(rig.service->kept, (QList<std::pair<QString, MachineCredentials>>{{text, {}}}));
    QVERIFY(!QSettings().contains(authenticationKey));
}

void tst_MachineList::forgetsCredentialsWithTheLastMachineReadThere()
{
    // Two instances read through one Prometheus server share its
    // credentials.
    Rig rig;
    MachineList& list = rig.list;
    const QString db1 = MachineAddress::ofInstance(QUrl(m_server), QStringLiteral("db-1:9100"),
                                                   QStringLiteral("db-1"));
    const QString db2 = MachineAddress::ofInstance(QUrl(m_server), QStringLiteral("db-2:9100"),
                                                   QStringLiteral("db-2"));
    list.tryAdd(m_server, MachineList::TokenAuthentication, {}, QStringLiteral("tok-1"));
    rig.service->finishCheck({{},
                              {},
                              {{db1, QStringLiteral("db-1:9100"), QStringLiteral("db-1")},
                               {db2, QStringLiteral("db-2:9100"), QStringLiteral("db-2")}}});
    list.addOffered(list.offeredInstances());
    QCOMPARE(list.addresses(), (QStringList{db1, db2}));
    QCOMPARE(rig.service->kept.size(), 1);
    QCOMPARE(rig.service->kept.first().first, m_server);
    QCOMPARE(list.authenticationOf(db2), int(MachineList::TokenAuthentication));
    QCOMPARE(QSettings().value(authenticationKey).toStringList(),
             QStringList{QStringLiteral("token ") + m_server});

    list.remove(db1);
    QCOMPARE(rig.service->kept.size(), 1);
    QCOMPARE(list.authenticationOf(db2), int(MachineList::TokenAuthentication));
    QVERIFY(QSettings().contains(authenticationKey));
    list.remove(db2);
    QCOMPARE(rig.service->kept.size(), 2);
    QCOMPARE(rig.service->kept.last(), (std::pair<QString, MachineCredentials>{m_server, {}}));
    QVERIFY(!QSettings().contains(authenticationKey));
}

void tst_MachineList::asksForCredentialsWhenTheServiceSays()
{
    const QString text = QStringLiteral("https://db-1:9200/metrics");
    {
        Rig rig;
        add(rig, text, MachineList::PasswordAuthentication, m_user, m_password);
        QVERIFY(rig.list.credentialsKept());
        QSignalSpy keptChanged(&rig.list, &MachineList::credentialsKeptChanged);
        rig.service->loseStore();
        QVERIFY(!rig.list.credentialsKept());
        QCOMPARE(keptChanged.count(), 1);
    }

    // The next run asks the user, once the store has said it cannot help,
    // and again each time the machine is picked while they are missing.
    Rig rig;
    MachineList& list = rig.list;
    QSignalSpy wanted(&list, &MachineList::credentialsWanted);
    list.pick(text);
    QCOMPARE(wanted.count(), 0);
    MachineService::Status held;
    held.held = true;
    rig.service->setStatus(held);
    rig.service->storeHadNothing();
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.first().first().toString(), text);
    QCOMPARE(list.statusText(),
             QStringLiteral("db-1:9200 needs credentials: pick it again to give them"));
    list.pick(text);
    QCOMPARE(wanted.count(), 2);

    // Checked before they are kept.
    QSignalSpy added(&list, &MachineList::added);
    list.giveCredentials(text, MachineList::PasswordAuthentication, m_user,
                         QStringLiteral("guess"));
    QCOMPARE(rig.service->checkedText, text);
    QVERIFY(list.checking());
    rig.service->finishCheck({QStringLiteral("credentials refused"), {}, {}});
    QCOMPARE(list.checkProblem(), QStringLiteral("credentials refused"));
    QCOMPARE(added.count(), 0);
    QVERIFY(rig.service->kept.isEmpty());
    list.giveCredentials(text, MachineList::PasswordAuthentication, m_user, m_password);
    QVERIFY(list.checkProblem().isEmpty());
    rig.service->finishCheck({{}, text, {}});
    QVERIFY(list.checkProblem().isEmpty());
    QCOMPARE(added.count(), 1);
    const MachineCredentials right{MachineCredentials::Kind::Password, m_user, m_password};
    QCOMPARE(rig.service->kept, (QList<std::pair<QString, MachineCredentials>>{{text, right}}));
    // The machine shown stays, with the monitor it has.
    QCOMPARE(list.current(), text);
    rig.service->setStatus({});
    QVERIFY(list.statusText().isEmpty());
    QVERIFY(reads(list));

    // Credentials for a machine not in the list are not checked.
    rig.service->checkedText.clear();
    list.giveCredentials(QStringLiteral("https://db-9:9100/metrics"),
                         MachineList::PasswordAuthentication, m_user, m_password);
    QVERIFY(rig.service->checkedText.isEmpty());
    QVERIFY(!list.checking());
}

void tst_MachineList::linesThePrometheusAlerts_data()
{
    QTest::addColumn<QList<RemoteAlert>>("alerts");
    QTest::addColumn<QString>("line");
    const RemoteAlert down{QStringLiteral("NodeDown"),
                           QStringLiteral("db-1:9100"),
                           QStringLiteral("critical"),
                           QStringLiteral("db-1 does not answer"),
                           true,
                           {}};
    const RemoteAlert bare{QStringLiteral("Loaded"), {}, {}, {}, false, {}};
    QTest::newRow("none") << QList<RemoteAlert>{} << QString();
    QTest::newRow("one firing, all said")
        << QList<RemoteAlert>{down}
        << QStringLiteral("\u26A0 Prometheus alert: NodeDown (firing, critical): db-1 does not "
                          "answer");
    QTest::newRow("two, one pending without severity or summary")
        << QList<RemoteAlert>{down, bare}
        << QStringLiteral("\u26A0 2 Prometheus alerts: NodeDown (firing, critical): db-1 does "
                          "not answer; Loaded (pending)");
}

void tst_MachineList::linesThePrometheusAlerts()
{
    QFETCH(QList<RemoteAlert>, alerts);
    QFETCH(QString, line);
    QCOMPARE(MachineList::alertsLine(alerts), line);
}

void tst_MachineList::showsTheServersAlertsForTheMachineShown()
{
    const QString machine = QStringLiteral("http://prom:9090#instance=db-1%3A9100&nodename=db-1");
    QSettings().setValue(QStringLiteral("machines/addresses"), QStringList{machine});
    Rig rig;
    QSignalSpy changed(&rig.list, &MachineList::alertsChanged);
    rig.list.pick(machine);
    QCOMPARE(rig.list.currentServer(), MachineAddress::readFrom(machine));
    rig.service->setAlerts(
        {{QStringLiteral("NodeDown"), QStringLiteral("db-1:9100"), {}, {}, true, {}}});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rig.list.alertsText(), QStringLiteral("\u26A0 Prometheus alert: NodeDown (firing)"));
    // The same again says nothing.
    rig.service->setAlerts(rig.list.alerts());
    QCOMPARE(changed.count(), 1);
    // This computer has none of them.
    rig.list.pick(QString());
    QCOMPARE(changed.count(), 2);
    QVERIFY(rig.list.alertsText().isEmpty());
    QVERIFY(rig.list.currentServer().isEmpty());
}

QTEST_MAIN(tst_MachineList)
#include "tst_machinelist.moc"
