#include "MachineList.h"

#include "KeychainSecretStore.h"
#include "MetricsAddress.h"
#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"
#include "SystemClock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>

namespace {

const QString settingsKey = QStringLiteral("machines/addresses");
// "password URL" or "token URL" for each address read that asks for
// credentials; the credentials themselves are never here.
const QString authenticationKey = QStringLiteral("machines/authentication");

// A machine as the list keeps it: node_exporter's URL, or a Prometheus
// server's with the instance and its host name in the fragment.
struct Entry
{
    QUrl url;
    QString instance;
    QString nodename;
};

Entry entryOf(const QString& address)
{
    const QUrl url(address);
    if (!url.hasFragment())
        return {url, {}, {}};
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    return {url.adjusted(QUrl::RemoveFragment),
            fragment.queryItemValue(QStringLiteral("instance"), QUrl::FullyDecoded),
            fragment.queryItemValue(QStringLiteral("nodename"), QUrl::FullyDecoded)};
}

QString addressOf(const QUrl& server, const QString& instance, const QString& nodename)
{
    QUrlQuery fragment;
    fragment.addQueryItem(QStringLiteral("instance"),
                          QString::fromLatin1(QUrl::toPercentEncoding(instance)));
    fragment.addQueryItem(QStringLiteral("nodename"),
                          QString::fromLatin1(QUrl::toPercentEncoding(nodename)));
    QUrl url = server;
    url.setFragment(fragment.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

bool readable(const Entry& entry)
{
    const QString scheme = entry.url.scheme();
    return entry.url.isValid() && !entry.url.host().isEmpty() && entry.url.userInfo().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Credentials are kept by the address that is read: node_exporter's, or
// the Prometheus server's for all the instances read through it.
QString keyOf(const QString& address)
{
    return entryOf(address).url.toString();
}

Credentials::Kind kindOf(int authentication)
{
    switch (authentication) {
    case MachineList::PasswordAuthentication:
        return Credentials::Kind::Password;
    case MachineList::TokenAuthentication:
        return Credentials::Kind::Token;
    default:
        return Credentials::Kind::None;
    }
}

void writeLine(const QString& text)
{
    const QByteArray line = "Vantora: " + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

QString nameOf(const QString& address)
{
    const Entry entry = entryOf(address);
    if (entry.instance.isEmpty())
        return MetricsAddress::displayName(entry.url);
    return QStringLiteral("%1 (via %2)").arg(entry.nodename, entry.url.host());
}

} // namespace

MachineList::MachineList(QObject* parent)
    : MachineList(std::make_shared<KeychainSecretStore>(), parent)
{}

MachineList::MachineList(std::shared_ptr<SecretStore> secrets, QObject* parent)
    : QObject(parent), m_local(new Vantora(this)), m_secrets(std::move(secrets))
{
    const QSettings settings;
    for (const QString& address : settings.value(settingsKey).toStringList()) {
        // Only what this program wrote; anything else is passed over.
        if (readable(entryOf(address)) && !m_addresses.contains(address))
            m_addresses.append(address);
    }
    for (const QString& line : settings.value(authenticationKey).toStringList()) {
        const qsizetype space = line.indexOf(u' ');
        const Credentials::Kind kind = Credentials::kindNamed(line.left(space));
        const QString key = line.mid(space + 1);
        if (space > 0 && kind != Credentials::Kind::None &&
            std::any_of(m_addresses.cbegin(), m_addresses.cend(),
                        [&](const QString& a) { return keyOf(a) == key; }))
            m_kinds.insert(key, kind);
    }
    m_monitor = m_local;
}

MachineList::~MachineList() = default;

QStringList MachineList::names() const
{
    QStringList result;
    result.reserve(m_addresses.size());
    for (const QString& address : m_addresses) {
        QString name = nameOf(address);
        // How often a machine read through Prometheus changes is the
        // server's scrape interval, known once the one shown has seen two.
        if (address == m_current && m_reader && m_reader->scrapeInterval() > 0.0)
            name += QStringLiteral(", updates every %1 s")
                        .arg(QLocale().toString(m_reader->scrapeInterval(), 'g', 3));
        result.append(name);
    }
    return result;
}

QString MachineList::currentName() const
{
    return m_current.isEmpty() ? QString() : nameOf(m_current);
}

QString MachineList::title() const
{
    return m_current.isEmpty() ? QStringLiteral("Vantora")
                               : QStringLiteral("Vantora \u2014 ") + currentName();
}

void MachineList::pick(const QString& address)
{
    const QString wanted = m_addresses.contains(address) ? address : QString();
    if (wanted == m_current) {
        if (wantsCredentials())
            emit credentialsWanted(m_current);
        return;
    }
    Vantora* const previous = m_monitor == m_local ? nullptr : m_monitor.data();
    m_current = wanted;
    if (m_current.isEmpty()) {
        m_reader.reset();
        m_monitor = m_local;
    } else {
        const Entry entry = entryOf(m_current);
        m_reader = std::make_shared<RemoteSystemReader>(entry.url, entry.instance);
        connect(m_reader.get(), &RemoteSystemReader::fetchEnded, this, &MachineList::updateStatus);
        connect(m_reader.get(), &RemoteSystemReader::answeredChanged, this,
                [this, interval = 0.0]() mutable {
                    if (m_reader && m_reader->scrapeInterval() != interval) {
                        interval = m_reader->scrapeInterval();
                        emit machinesChanged();
                    }
                });
        m_monitor = new Vantora(m_reader, std::make_shared<SystemClock>(), this);
        const QString key = keyOf(m_current);
        if (m_kinds.contains(key)) {
            const auto known = m_credentials.constFind(key);
            if (known != m_credentials.cend()) {
                m_reader->setCredentials(*known);
            } else {
                m_reader->holdForCredentials();
                readCredentials(key);
            }
        }
    }
    updateStatus();
    // The view stops the monitor it leaves as it takes the new one; the old
    // one goes once that is done.
    emit currentChanged();
    if (previous)
        previous->deleteLater();
}

void MachineList::updateStatus()
{
    bool stale = false;
    QString text;
    if (m_reader && m_reader->held()) {
        // Not an answer missed: nothing was asked yet.
        text = m_reading.contains(keyOf(m_current))
                   ? QStringLiteral("Reading the credentials for %1\u2026").arg(currentName())
                   : QStringLiteral("%1 needs credentials: pick it again to give them")
                         .arg(currentName());
    } else if (m_reader && !m_reader->problem().isEmpty()) {
        stale = true;
        const QDateTime last = m_reader->lastAnswer();
        text = last.isValid() ? QStringLiteral("%1 has not answered since %2 (%3)")
                                    .arg(currentName(), last.toString(QStringLiteral("HH:mm:ss")),
                                         m_reader->problem())
                              : QStringLiteral("%1 has not answered (%2)")
                                    .arg(currentName(), m_reader->problem());
    } else if (m_reader && !m_reader->redirectedTo().isEmpty()) {
        // Followed, and said: the figures are another address's.
        text = QStringLiteral("%1 answers from %2 (redirected)")
                   .arg(currentName(), m_reader->redirectedTo().toDisplayString(
                                           QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    }
    if (stale == m_stale && text == m_statusText)
        return;
    m_stale = stale;
    m_statusText = text;
    emit statusChanged();
}

void MachineList::tryAdd(const QString& text, int authentication, const QString& user,
                         const QString& secret)
{
    cancelCheck();
    const Credentials credentials{kindOf(authentication), user, secret};
    QString error = credentials.problem();
    const std::optional<QUrl> url =
        error.isEmpty() ? MetricsAddress::fromUserText(text, &error, !credentials.empty())
                        : std::nullopt;
    if (!url) {
        m_checkProblem = error;
        emit checkChanged();
        return;
    }
    // The same host as a Prometheus server, should it be one: at the port
    // typed, or Prometheus' own, and under the path typed, if any.
    QUrl server = *url;
    if (server.path() == QLatin1String("/metrics"))
        server.setPath(QString());
    if (!text.contains(QRegularExpression(QStringLiteral(":\\d+(/|$)"))))
        server.setPort(9090);

    m_check = new MetricsFetcher(*url, this);
    m_check->setAuthorization(credentials.authorization());
    const QString address = url->toString();
    connect(m_check, &MetricsFetcher::failed, this,
            [this, server, credentials](const QString& problem) {
                askPrometheus(server, problem, credentials);
            });
    connect(m_check, &MetricsFetcher::fetched, this,
            [this, address, server, credentials](const QByteArray& body) {
                if (!PrometheusTextParser::parse(body).fromNodeExporter) {
                    askPrometheus(server, QStringLiteral("not node_exporter's metrics"),
                                  credentials);
                    return;
                }
                endCheck(QString());
                add({address}, credentials);
            });
    m_check->fetch();
    emit checkChanged();
}

void MachineList::askPrometheus(const QUrl& server, const QString& firstProblem,
                                const Credentials& credentials)
{
    if (m_check) {
        m_check->disconnect(this);
        m_check->deleteLater();
    }
    m_check = new MetricsFetcher(PrometheusQuery::instancesUrl(server), this);
    m_check->setAuthorization(credentials.authorization());
    connect(m_check, &MetricsFetcher::failed, this,
            [this, firstProblem](const QString&) { endCheck(firstProblem); });
    connect(m_check, &MetricsFetcher::fetched, this,
            [this, server, firstProblem, credentials](const QByteArray& body) {
                const auto instances = PrometheusQuery::parseInstances(body);
                if (!instances) {
                    endCheck(firstProblem);
                    return;
                }
                if (instances->isEmpty()) {
                    endCheck(QStringLiteral("the Prometheus server at %1 scrapes no node_exporter")
                                 .arg(MetricsAddress::displayName(server)));
                    return;
                }
                endCheck(QString());
                m_offeredServer = server;
                m_offeredCredentials = credentials;
                for (const PrometheusQuery::Instance& i : *instances) {
                    m_offeredInstances.append(i.instance);
                    m_offeredNames.append(i.nodename);
                }
                emit checkChanged();
            });
    m_check->fetch();
}

void MachineList::addOffered(const QList<QString>& instances)
{
    QStringList addresses;
    for (const QString& instance : instances) {
        const qsizetype i = m_offeredInstances.indexOf(instance);
        if (i >= 0)
            addresses.append(addressOf(m_offeredServer, instance, m_offeredNames[i]));
    }
    const Credentials credentials = m_offeredCredentials;
    cancelCheck();
    if (!addresses.isEmpty())
        add(addresses, credentials);
}

void MachineList::add(const QStringList& addresses, const Credentials& credentials)
{
    bool grew = false;
    for (const QString& address : addresses) {
        if (!m_addresses.contains(address)) {
            m_addresses.append(address);
            grew = true;
        }
    }
    const bool kindChanged = keep(keyOf(addresses.first()), credentials);
    if (grew || kindChanged)
        save();
    if (grew)
        emit machinesChanged();
    // A fresh reader takes the credentials kept; the one shown takes them
    // now.
    if (addresses.first() == m_current)
        applyCredentials(keyOf(m_current));
    else
        pick(addresses.first());
    emit added(addresses.first());
}

void MachineList::giveCredentials(const QString& address, int authentication, const QString& user,
                                  const QString& secret)
{
    cancelCheck();
    if (!m_addresses.contains(address))
        return;
    const Credentials credentials{kindOf(authentication), user, secret};
    if (const QString problem = credentials.problem(); !problem.isEmpty()) {
        m_checkProblem = problem;
        emit checkChanged();
        return;
    }
    // Checked on what the machine's reader asks first: node_exporter's
    // metrics, or the server's list of instances.
    const Entry entry = entryOf(address);
    m_check = new MetricsFetcher(
        entry.instance.isEmpty() ? entry.url : PrometheusQuery::instancesUrl(entry.url), this);
    m_check->setAuthorization(credentials.authorization());
    connect(m_check, &MetricsFetcher::failed, this,
            [this](const QString& problem) { endCheck(problem); });
    connect(m_check, &MetricsFetcher::fetched, this, [this, address, credentials] {
        endCheck(QString());
        add({address}, credentials);
    });
    m_check->fetch();
    emit checkChanged();
}

int MachineList::authenticationOf(const QString& address) const
{
    switch (m_kinds.value(keyOf(address), Credentials::Kind::None)) {
    case Credentials::Kind::None:
        break;
    case Credentials::Kind::Password:
        return PasswordAuthentication;
    case Credentials::Kind::Token:
        return TokenAuthentication;
    }
    return NoAuthentication;
}

bool MachineList::keep(const QString& key, const Credentials& credentials)
{
    if (credentials.empty()) {
        m_credentials.remove(key);
        if (!m_kinds.remove(key))
            return false;
        m_secrets->remove(key);
        return true;
    }
    const bool kindChanged = m_kinds.value(key) != credentials.kind;
    m_kinds.insert(key, credentials.kind);
    m_credentials.insert(key, credentials);
    m_secrets->write(key, credentials.toSecret(), this, [this](const SecretStore::Answer& a) {
        if (a.status != SecretStore::Status::Done)
            reportStoreProblem(a.problem);
    });
    return kindChanged;
}

void MachineList::readCredentials(const QString& key)
{
    if (m_reading.contains(key))
        return;
    m_reading.append(key);
    const Credentials::Kind kind = m_kinds.value(key);
    m_secrets->read(key, this, [this, key, kind](const SecretStore::Answer& a) {
        m_reading.removeAll(key);
        std::optional<Credentials> found;
        if (a.status == SecretStore::Status::Done)
            found = Credentials::fromSecret(kind, a.secret);
        else if (a.status == SecretStore::Status::Failed)
            reportStoreProblem(a.problem);
        // Given in the meantime, or since changed: the user's are newer.
        if (found && !m_credentials.contains(key) && m_kinds.value(key) == kind)
            m_credentials.insert(key, *found);
        applyCredentials(key);
        if (!m_current.isEmpty() && keyOf(m_current) == key && wantsCredentials())
            emit credentialsWanted(m_current);
    });
}

void MachineList::applyCredentials(const QString& key)
{
    if (!m_reader || m_current.isEmpty() || keyOf(m_current) != key)
        return;
    const auto known = m_credentials.constFind(key);
    if (known != m_credentials.cend())
        m_reader->setCredentials(*known);
    else if (!m_kinds.contains(key))
        m_reader->setCredentials({});
    updateStatus();
}

bool MachineList::wantsCredentials() const
{
    if (!m_reader)
        return false;
    if (m_reader->held())
        return !m_reading.contains(keyOf(m_current));
    const QString& problem = m_reader->problem();
    return problem == QLatin1String("credentials refused") ||
           problem == QLatin1String("the server asks for credentials");
}

void MachineList::reportStoreProblem(const QString& problem)
{
    // Said once a run; the credentials hold for the run all the same.
    if (m_storeProblemReported)
        return;
    m_storeProblemReported = true;
    emit credentialsKeptChanged();
    writeLine(
        QStringLiteral("no secret service to keep credentials in: they are asked for each run (%1)")
            .arg(problem));
}

void MachineList::endCheck(const QString& problem)
{
    if (m_check) {
        m_check->disconnect(this);
        m_check->deleteLater();
        m_check = nullptr;
    }
    m_checkProblem = problem;
    m_offeredServer.clear();
    m_offeredInstances.clear();
    m_offeredNames.clear();
    emit checkChanged();
}

void MachineList::cancelCheck()
{
    if (!m_check && m_checkProblem.isEmpty() && m_offeredInstances.isEmpty())
        return;
    endCheck(QString());
}

void MachineList::remove(const QString& address)
{
    if (!m_addresses.removeOne(address))
        return;
    // The credentials go with the last machine read at their address.
    const QString key = keyOf(address);
    if (std::none_of(m_addresses.cbegin(), m_addresses.cend(),
                     [&](const QString& a) { return keyOf(a) == key; }))
        keep(key, {});
    save();
    emit machinesChanged();
    if (m_current == address)
        pick(QString());
}

void MachineList::save() const
{
    QSettings settings;
    settings.setValue(settingsKey, m_addresses);
    QStringList authentication;
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
        authentication.append(Credentials::kindName(it.value()) + u' ' + it.key());
    authentication.sort();
    if (authentication.isEmpty())
        settings.remove(authenticationKey);
    else
        settings.setValue(authenticationKey, authentication);
}
