// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteMachineService.h"

#include "LogCategories.h"
#include "MachineAddress.h"
#include "MetricsAddress.h"
#include "PrometheusAlerts.h"
#include "PrometheusQuery.h"
#include "PrometheusTargets.h"
#include "PrometheusTextParser.h"

#include <QRegularExpression>

namespace {

// The troubles the service says: the secret store's, once a run, and a
// scrape error of the machine picked, once while it lasts.
QString secretStore()
{
    return QStringLiteral("secret store");
}

QString scrape()
{
    return QStringLiteral("scrape");
}

} // namespace

RemoteMachineService::RemoteMachineService(std::shared_ptr<SecretStore> secrets, QObject* parent)
    : MachineService(parent), m_secrets(std::move(secrets)), m_said(vantoraPlatformRemote())
{}

// Holds until reportStoreProblem() records a failure of the store. Nothing here recovers that
// trouble, so one failed read or write makes the answer false from then on.
bool RemoteMachineService::credentialsKept() const
{
    return !m_said.failing(secretStore());
}

// Without a default label, None and any value outside the enumerators leave the switch and end as
// None. The overload below maps the other way by the same rule.
Credentials::Kind RemoteMachineService::kindOf(MachineCredentials::Kind kind)
{
    switch (kind) {
    case MachineCredentials::Kind::None:
        break;
    case MachineCredentials::Kind::Password:
        return Credentials::Kind::Password;
    case MachineCredentials::Kind::Token:
        return Credentials::Kind::Token;
    }
    return Credentials::Kind::None;
}

MachineCredentials::Kind RemoteMachineService::kindOf(Credentials::Kind kind)
{
    switch (kind) {
    case Credentials::Kind::None:
        break;
    case Credentials::Kind::Password:
        return MachineCredentials::Kind::Password;
    case Credentials::Kind::Token:
        return MachineCredentials::Kind::Token;
    }
    return MachineCredentials::Kind::None;
}

// The CA file is not carried over: check() hands it to its two fetchers itself.
Credentials RemoteMachineService::toCredentials(const MachineCredentials& credentials)
{
    return {kindOf(credentials.kind), credentials.user, credentials.secret};
}

// An empty return means that the requests are under way and checked() will bring the outcome; any
// other return is the problem, and no request was made. A check still running is dropped first,
// even when the new input is then refused, and its outcome is not emitted.
QString RemoteMachineService::check(const QString& text, const MachineCredentials& given)
{
    cancelCheck();
    const Credentials credentials = toCredentials(given);
    QString error = credentials.problem();
    // The address is parsed only once the credentials themselves have no problem, so of two
    // mistakes the credentials' is told first.
    const std::optional<QUrl> url =
        error.isEmpty() ? MetricsAddress::fromUserText(text, &error, !credentials.empty())
                        : std::nullopt;
    // The fallback text keeps the return from being empty, which the caller would take for a check
    // that started.
    if (!url)
        return error.isEmpty() ? QStringLiteral("not an address") : error;
    // The same host as a Prometheus server, should it be one: at the port
    // typed, or Prometheus' own, and under the path typed, if any.
    QUrl server = *url;
    // Only a path that is exactly /metrics is dropped; /prom/metrics, say, stays as it is.
    if (server.path() == QLatin1String("/metrics"))
        server.setPath(QString());
    // Looks for a port in the text as typed, not in the parsed URL: host:9100 and host:9100/x keep
    // their port, while host and host/x are asked at 9090.
    if (!text.contains(QRegularExpression(QStringLiteral(":\\d+(/|$)"))))
        server.setPort(9090);

    // Both at once, so that a host that does not answer has the check end
    // within one request's time limit, not two.
    const QString address = url->toString();
    // Has to come before m_server is made: startCheck() calls cancelCheck(), which would drop that
    // fetcher again.
    startCheck(*url, credentials);
    m_check->setCaFile(given.caFile);
    m_server = new MetricsFetcher(PrometheusQuery::instancesUrl(server), this);
    m_server->setAuthorization(credentials.authorization());
    m_server->setCaFile(given.caFile);
    connect(m_check, &MetricsFetcher::failed, this,
            [this](const QString& problem) { hostEnded(problem); });
    connect(m_check, &MetricsFetcher::fetched, this, [this, address](const QByteArray& body) {
        const NodeReading reading = PrometheusTextParser::parse(body);
        // A reply that is not node_exporter's counts as the host's failure, so the server's answer
        // can still settle the check. That is the case of a user typing the address of a
        // Prometheus server, whose own metrics come in the same format.
        if (!reading.fromNodeExporter) {
            hostEnded(QStringLiteral("not node_exporter's metrics"));
            return;
        }
        // Success ends the check at once: endCheck() also drops the server's request, whether or
        // not it has been answered.
        endCheck({{}, address, {}, reading.nodename});
    });
    connect(m_server, &MetricsFetcher::failed, this, [this] { serverEnded({}); });
    connect(m_server, &MetricsFetcher::fetched, this, [this, server](const QByteArray& body) {
        // A body that is no list of instances is treated like a failed request: without an
        // outcome, the host's problem is the one reported.
        const auto instances = PrometheusQuery::parseInstances(body);
        if (!instances) {
            serverEnded({});
            return;
        }
        CheckOutcome outcome;
        // A server that answers with an empty list still has an outcome. Its problem replaces the
        // host's, as it tells the user more than a failed fetch of metrics would.
        if (instances->isEmpty())
            outcome.problem = QStringLiteral("the Prometheus server at %1 scrapes no node_exporter")
                                  .arg(MetricsAddress::displayName(server));
        for (const PrometheusQuery::Instance& i : *instances)
            outcome.offered.append({MachineAddress::ofInstance(server, i.instance, i.nodename),
                                    i.instance, i.nodename});
        serverEnded(outcome);
    });
    m_check->fetch();
    m_server->fetch();
    return {};
}

// Has the same contract as check(), but for an address already in the app's own form, so one
// request is enough and no instances are offered.
QString RemoteMachineService::checkCredentials(const QString& address,
                                               const MachineCredentials& given)
{
    cancelCheck();
    const Credentials credentials = toCredentials(given);
    if (QString problem = credentials.problem(); !problem.isEmpty())
        return problem;
    if (!MachineAddress::readable(address))
        return QStringLiteral("not an address");
    // What the machine's reader asks first: node_exporter's metrics, or
    // the server's list of instances.
    const MachineAddress::Parts parts = MachineAddress::partsOf(address);
    startCheck(parts.instance.isEmpty() ? parts.url : PrometheusQuery::instancesUrl(parts.url),
               credentials);
    // The CA file is the one that trust() keeps under the same key as the credentials, or an empty
    // string when there is none.
    m_check->setCaFile(m_caFiles.value(MachineAddress::readFrom(address)));
    connect(m_check, &MetricsFetcher::failed, this, [this](const QString& problem) {
        endCheck({problem, {}, {}});
    });
    connect(m_check, &MetricsFetcher::fetched, this, [this, address] {
        endCheck({{}, address, {}});
    });
    m_check->fetch();
    return {};
}

// Only prepares m_check. The caller still sets the CA file, connects the signals and calls
// fetch().
void RemoteMachineService::startCheck(const QUrl& url, const Credentials& credentials)
{
    cancelCheck();
    m_check = new MetricsFetcher(url, this);
    m_check->setAuthorization(credentials.authorization());
}

// Ends the host's half of a check. If the server has already answered, its outcome wins; if it is
// still being asked, the check waits for serverEnded(); if it has failed, the host's problem is
// the result.
void RemoteMachineService::hostEnded(const QString& problem)
{
    m_hostProblem = problem;
    m_check->disconnect(this);
    m_check->deleteLater();
    // A null m_check is how serverEnded() knows that the host is done, and a null m_server tells
    // hostEnded() the same of the server.
    m_check = nullptr;
    if (m_serverOutcome)
        endCheck(*m_serverOutcome);
    else if (!m_server)
        endCheck({m_hostProblem, {}, {}});
}

void RemoteMachineService::serverEnded(const std::optional<CheckOutcome>& outcome)
{
    m_server->disconnect(this);
    m_server->deleteLater();
    m_server = nullptr;
    // Node_exporter's metrics at the address come first: a Prometheus
    // server's answer waits for the host's, and settles it when that
    // failed. Without one, the host's problem is the check's.
    if (m_check)
        m_serverOutcome = outcome;
    else
        endCheck(outcome ? *outcome : CheckOutcome{m_hostProblem, {}, {}});
}

// Takes the outcome by value because hostEnded() passes *m_serverOutcome, which cancelCheck()
// resets before the signal is emitted.
void RemoteMachineService::endCheck(CheckOutcome outcome)
{
    // The state is cleared before the signal, so a slot of checked() can start another check
    // without this one wiping it out.
    cancelCheck();
    emit checked(outcome);
}

void RemoteMachineService::cancelCheck()
{
    // Perhaps inside one of their own signals.
    for (MetricsFetcher** fetcher : {&m_check, &m_server}) {
        // The fetcher lives on until the event loop deletes it, so it is disconnected first; a
        // late answer would otherwise reach a lambda that works on a null or newer fetcher.
        if (*fetcher) {
            (*fetcher)->disconnect(this);
            (*fetcher)->deleteLater();
            *fetcher = nullptr;
        }
    }
    m_hostProblem.clear();
    m_serverOutcome.reset();
}

// Empty credentials forget the key everywhere. Others are held in memory first and then written to
// the store, so a failed write is reported but the machine is still read with them.
void RemoteMachineService::keep(const QString& key, const MachineCredentials& given)
{
    const Credentials credentials = toCredentials(given);
    if (credentials.empty()) {
        m_kinds.remove(key);
        m_credentials.remove(key);
        m_secrets->remove(key);
    } else {
        // The kind is kept apart from the secret because Credentials::fromSecret() needs it to
        // read the stored text back.
        m_kinds.insert(key, credentials.kind);
        m_credentials.insert(key, credentials);
        m_secrets->write(key, credentials.toSecret(), this, [this](const SecretStore::Answer& a) {
            if (a.status != SecretStore::Status::Done)
                reportStoreProblem(a.problem);
        });
    }
    applyCredentials(key);
}

void RemoteMachineService::trust(const QString& key, const QString& caFile)
{
    if (caFile.isEmpty())
        m_caFiles.remove(key);
    else
        m_caFiles.insert(key, caFile);
    // Only the picked machine's reader is changed here; for others the file waits in m_caFiles
    // until pick(). An unchanged file emits nothing.
    if (m_reader && m_key == key && m_reader->fetcher().caFile() != caFile) {
        m_reader->fetcher().setCaFile(caFile);
        emit statusChanged();
    }
}

// Lets the earlier machine go in any case, then returns a reader for the new one, or null when the
// address cannot be read. The reader is shared with the caller, while m_reader stays the one whose
// signals are handled here.
std::shared_ptr<SystemReader> RemoteMachineService::pick(const QString& address,
                                                         MachineCredentials::Kind kind)
{
    dropFill();
    dropTargets();
    dropAlerts();
    m_scrapeError.clear();
    // The caller may still hold the old reader, so resetting m_reader need not destroy it;
    // disconnecting keeps its signals from being taken for the new machine's.
    if (m_reader)
        m_reader->disconnect(this);
    m_reader.reset();
    m_address.clear();
    m_key.clear();
    if (!MachineAddress::readable(address))
        return nullptr;

    m_address = address;
    // Credentials, kinds, CA files and store entries go by this key, not by the address.
    m_key = MachineAddress::readFrom(address);
    const MachineAddress::Parts parts = MachineAddress::partsOf(address);
    m_reader = std::make_shared<RemoteSystemReader>(parts.url, parts.instance);
    m_reader->fetcher().setCaFile(m_caFiles.value(m_key));
    connect(m_reader.get(), &RemoteSystemReader::fetchEnded, this, &MachineService::statusChanged);
    connect(m_reader.get(), &RemoteSystemReader::answeredChanged, this,
            &MachineService::statusChanged);
    connect(m_reader.get(), &RemoteSystemReader::problemChanged, this,
            &RemoteMachineService::askWhyDown);
    if (kind != MachineCredentials::Kind::None) {
        // Set before readCredentials(), which takes the kind from this map to decode the secret.
        m_kinds.insert(m_key, kindOf(kind));
        const auto known = m_credentials.constFind(m_key);
        if (known != m_credentials.cend()) {
            m_reader->setCredentials(*known);
        } else {
            // Holds the reader until the store has answered. applyCredentials() then sets what was
            // found; if nothing was, the reader stays held and needsCredentials() has the user
            // asked.
            m_reader->holdForCredentials();
            readCredentials(m_key);
        }
    }
    if (!parts.instance.isEmpty()) {
        // The server's alerts for the machine, as its readings come.
        connect(m_reader.get(), &RemoteSystemReader::fetchEnded, this,
                &RemoteMachineService::askAlerts);
        // The server's store has the machine's recent past: its graphs
        // start full, and the live readings wait for it and go on from its
        // last scrape. Once, when the machine is picked, and with its
        // credentials once they are known.
        m_reader->awaitPast();
        auto* past = new PrometheusBackfill(parts.url, parts.instance, this);
        // The lambda keeps only a weak pointer, so a fill under way does not keep alive a reader
        // that is no longer in use.
        connect(past, &PrometheusBackfill::finished, this,
                [this, past, reader = std::weak_ptr(m_reader)] {
                    // The past is handed out before the reader is told that it has been taken, so
                    // the older readings come ahead of the live ones.
                    emit pastRead(past->readings());
                    if (const auto r = reader.lock())
                        r->pastTaken(past->newestScrape(), past->scrapeInterval());
                    m_fill.clear();
                    past->deleteLater();
                });
        m_fill = past;
        // Must be false before startFill(), which does nothing while the reader is held;
        // applyCredentials() calls it again later.
        m_fillStarted = false;
        startFill();
    }
    return m_reader;
}

// Runs when the reader's problem changes. It does nothing for a machine read directly, which has
// no instance and no server to ask.
void RemoteMachineService::askWhyDown()
{
    if (!m_reader || m_reader->instance().isEmpty())
        return;
    // The server answered without the instance's figures: it read it down,
    // and says why.
    if (m_reader->problem().isEmpty() || !m_reader->replied()) {
        // Either the problem is gone or the server itself did not reply, so an earlier scrape
        // error no longer applies. Recovering it lets the same error be logged again if it
        // returns.
        dropTargets();
        if (!m_scrapeError.isEmpty()) {
            m_scrapeError.clear();
            m_said.recover(scrape());
            emit statusChanged();
        }
        return;
    }
    // A question already on its way will do for this change too.
    if (m_targets)
        return;
    m_targets = new MetricsFetcher(PrometheusTargets::activeTargetsUrl(m_reader->url()), this);
    m_targets->setAuthorization(m_reader->credentials().authorization());
    m_targets->setCaFile(m_reader->fetcher().caFile());
    const QString instance = m_reader->instance();
    connect(m_targets, &MetricsFetcher::fetched, this, [this, instance](const QByteArray& body) {
        // A reply that gives no error for the instance becomes an empty string, as a failed
        // request does; toldWhyDown() then clears the error shown before.
        toldWhyDown(PrometheusTargets::scrapeError(body, instance).value_or(QString()));
    });
    connect(m_targets, &MetricsFetcher::failed, this, [this] { toldWhyDown({}); });
    m_targets->fetch();
}

void RemoteMachineService::toldWhyDown(const QString& error)
{
    // Frees the place for the next question before anything else, as askWhyDown() asks nothing
    // while m_targets is set.
    dropTargets();
    if (!m_reader || error == m_scrapeError)
        return;
    m_scrapeError = error;
    // Another error in its place is said too.
    m_said.recover(scrape());
    if (!error.isEmpty())
        m_said.fail(scrape(), QStringLiteral("Vantora: Prometheus cannot scrape %1: %2")
                                  .arg(m_reader->instance(), error));
    emit statusChanged();
}

void RemoteMachineService::dropTargets()
{
    if (!m_targets)
        return;
    m_targets->disconnect(this);
    m_targets->deleteLater();
    m_targets = nullptr;
}

// Called after each fetch of the reader, far more often than alerts need asking. It lets one
// request run at a time, and starts the next no sooner than alertsIntervalMs after the last one
// started.
void RemoteMachineService::askAlerts()
{
    if (!m_reader || m_reader->instance().isEmpty() || m_alertsFetch ||
        (m_alertsAsked.isValid() && m_alertsAsked.elapsed() < alertsIntervalMs))
        return;
    // Counted from the start of the request, so one that fails also waits out the interval before
    // the next try.
    m_alertsAsked.start();
    m_alertsFetch = new MetricsFetcher(PrometheusAlerts::alertsUrl(m_reader->url()), this);
    m_alertsFetch->setAuthorization(m_reader->credentials().authorization());
    m_alertsFetch->setMaximumBytes(PrometheusAlerts::maximumReplyBytes);
    const QString instance = m_reader->instance();
    connect(m_alertsFetch, &MetricsFetcher::fetched, this,
            [this, instance](const QByteArray& body) {
                const Reading<PrometheusAlerts::Alerts> read = PrometheusAlerts::read(body);
                // A reply that says nothing readable leaves the alerts as
                // they were: the server's rules did not change for it.
                const QList<RemoteAlert> alerts =
                    read ? PrometheusAlerts::of(read->alerts, instance) : m_alerts;
                // The fetcher is let go before alertsChanged() is emitted, so a slot that picks
                // another machine finds no finished request to drop.
                m_alertsFetch->deleteLater();
                m_alertsFetch = nullptr;
                if (alerts == m_alerts)
                    return;
                m_alerts = alerts;
                emit alertsChanged();
            });
    // A failure leaves the alerts as they were.
    connect(m_alertsFetch, &MetricsFetcher::failed, this, [this] {
        m_alertsFetch->deleteLater();
        m_alertsFetch = nullptr;
    });
    m_alertsFetch->fetch();
}

void RemoteMachineService::dropAlerts()
{
    if (m_alertsFetch) {
        m_alertsFetch->disconnect(this);
        m_alertsFetch->deleteLater();
        m_alertsFetch = nullptr;
    }
    // An invalid timer lets askAlerts() ask for the next machine at once, rather than wait out the
    // interval begun for this one.
    m_alertsAsked.invalidate();
    if (m_alerts.isEmpty())
        return;
    m_alerts.clear();
    emit alertsChanged();
}

// Disconnecting keeps finished() from handing the past of a machine no longer picked to the graphs
// through pastRead().
void RemoteMachineService::dropFill()
{
    if (!m_fill)
        return;
    m_fill->disconnect(this);
    m_fill->deleteLater();
    m_fill.clear();
}

void RemoteMachineService::startFill()
{
    // Both pick() and applyCredentials() call this, so the fill must start just once and not
    // before the reader has its credentials. After it ends m_fill is null, and credentials changed
    // later do not start it again.
    if (!m_fill || m_fillStarted || !m_reader || m_reader->held())
        return;
    m_fill->setAuthorization(m_reader->credentials().authorization());
    m_fill->setCaFile(m_reader->fetcher().caFile());
    m_fill->start();
    m_fillStarted = true;
}

MachineService::Status RemoteMachineService::status() const
{
    Status s;
    if (!m_reader)
        return s;
    s.held = m_reader->held();
    s.readingCredentials = m_reading.contains(m_key);
    s.problem = m_reader->problem();
    s.lastAnswer = m_reader->lastAnswer();
    // For a machine read through a server, a problem has one of two sources: without a reply it is
    // the server's, which is named; with one, it is the server's failure to scrape the machine,
    // and the reason is given once toldWhyDown() has it.
    if (!m_reader->instance().isEmpty() && !s.problem.isEmpty()) {
        if (!m_reader->replied())
            s.server = MetricsAddress::displayName(m_reader->url());
        else
            s.scrapeProblem = m_scrapeError;
    }
    s.scrapeInterval = m_reader->scrapeInterval();
    // User info and query are cut off because they can carry credentials, and this text is for
    // showing.
    if (!m_reader->redirectedTo().isEmpty())
        s.redirectedTo =
            m_reader->redirectedTo().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    return s;
}

bool RemoteMachineService::needsCredentials() const
{
    if (!m_reader)
        return false;
    // While the store is still being read the credentials may yet come, so the user is not asked.
    if (m_reader->held())
        return !m_reading.contains(m_key);
    // Goes by the exact wording of the reader's problem: if these texts change there, they must
    // change here too.
    const QString& problem = m_reader->problem();
    return problem == QLatin1String("credentials refused") ||
           problem == QLatin1String("the server asks for credentials");
}

// Asks the store for a key at most once at a time. The answer is applied only if that key still
// belongs to the picked machine, but what was found is remembered for later picks.
void RemoteMachineService::readCredentials(const QString& key)
{
    if (m_reading.contains(key))
        return;
    m_reading.append(key);
    // The kind as it was when asked. If keep() stores a token while a password is being read, the
    // old secret is not put in its place.
    const Credentials::Kind kind = m_kinds.value(key);
    m_secrets->read(key, this, [this, key, kind](const SecretStore::Answer& a) {
        // Taken off the list first, as status() and needsCredentials() below would otherwise still
        // report a read under way.
        m_reading.removeAll(key);
        std::optional<Credentials> found;
        // A store that answers but has no such secret is no failure: nothing is reported and found
        // stays empty.
        if (a.status == SecretStore::Status::Done)
            found = Credentials::fromSecret(kind, a.secret);
        else if (a.status == SecretStore::Status::Failed)
            reportStoreProblem(a.problem);
        // Given in the meantime, or since changed: the user's are newer.
        if (found && !m_credentials.contains(key) && m_kinds.value(key) == kind)
            m_credentials.insert(key, *found);
        applyCredentials(key);
        if (m_reader && m_key == key && needsCredentials())
            emit credentialsWanted();
    });
}

// Brings the picked machine's reader in line with the maps. Known credentials are set; a key
// without a kind gets empty ones; a key with a kind but no credentials yet leaves the reader as it
// is, so one that is held stays held.
void RemoteMachineService::applyCredentials(const QString& key)
{
    if (!m_reader || m_key != key)
        return;
    const auto known = m_credentials.constFind(key);
    if (known != m_credentials.cend())
        m_reader->setCredentials(*known);
    else if (!m_kinds.contains(key))
        m_reader->setCredentials({});
    // Comes after the credentials are set, since the fill takes them from the reader and waits as
    // long as that is held.
    startFill();
    emit statusChanged();
}

void RemoteMachineService::reportStoreProblem(const QString& problem)
{
    // Said once a run; the credentials hold for the run all the same.
    if (m_said.fail(secretStore(), QStringLiteral("Vantora: no secret service to keep credentials "
                                                  "in: they are asked for each run (%1)")
                                       .arg(problem)))
        emit credentialsKeptChanged();
}
