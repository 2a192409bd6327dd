#include "MachineList.h"

#include "MetricsAddress.h"
#include "PrometheusBackfill.h"
#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"
#include "SystemClock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>

namespace {

const QString settingsKey = QStringLiteral("machines/addresses");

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

QString nameOf(const QString& address)
{
    const Entry entry = entryOf(address);
    if (entry.instance.isEmpty())
        return MetricsAddress::displayName(entry.url);
    return QStringLiteral("%1 (via %2)").arg(entry.nodename, entry.url.host());
}

} // namespace

MachineList::MachineList(QObject* parent) : QObject(parent), m_local(new Vantora(this))
{
    const QSettings settings;
    for (const QString& address : settings.value(settingsKey).toStringList()) {
        // Only what this program wrote; anything else is passed over.
        if (readable(entryOf(address)) && !m_addresses.contains(address))
            m_addresses.append(address);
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
    if (wanted == m_current)
        return;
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
        if (!entry.instance.isEmpty())
            fillFromServer(entry.url, entry.instance);
    }
    updateStatus();
    // The view stops the monitor it leaves as it takes the new one; the old
    // one goes once that is done.
    emit currentChanged();
    if (previous)
        previous->deleteLater();
}

void MachineList::fillFromServer(const QUrl& server, const QString& instance)
{
    // The server's store has the machine's recent past: its graphs start
    // full, and the live readings wait for it and go on from its last
    // scrape. Once, when the machine is picked; the backfill goes with the
    // monitor.
    m_reader->awaitPast();
    auto* past = new PrometheusBackfill(server, instance, m_monitor);
    connect(past, &PrometheusBackfill::finished, m_monitor,
            [monitor = m_monitor.data(), reader = std::weak_ptr(m_reader), past] {
                monitor->fill(past->readings());
                if (const auto r = reader.lock())
                    r->pastTaken(past->newestScrape(), past->scrapeInterval());
                past->deleteLater();
            });
    past->start();
}

void MachineList::updateStatus()
{
    bool stale = false;
    QString text;
    if (m_reader && !m_reader->problem().isEmpty()) {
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

void MachineList::tryAdd(const QString& text)
{
    cancelCheck();
    QString error;
    const std::optional<QUrl> url = MetricsAddress::fromUserText(text, &error);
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
    const QString address = url->toString();
    connect(m_check, &MetricsFetcher::failed, this,
            [this, server](const QString& problem) { askPrometheus(server, problem); });
    connect(m_check, &MetricsFetcher::fetched, this,
            [this, address, server](const QByteArray& body) {
                if (!PrometheusTextParser::parse(body).fromNodeExporter) {
                    askPrometheus(server, QStringLiteral("not node_exporter's metrics"));
                    return;
                }
                endCheck(QString());
                add({address});
            });
    m_check->fetch();
    emit checkChanged();
}

void MachineList::askPrometheus(const QUrl& server, const QString& firstProblem)
{
    if (m_check) {
        m_check->disconnect(this);
        m_check->deleteLater();
    }
    m_check = new MetricsFetcher(PrometheusQuery::instancesUrl(server), this);
    connect(m_check, &MetricsFetcher::failed, this,
            [this, firstProblem](const QString&) { endCheck(firstProblem); });
    connect(m_check, &MetricsFetcher::fetched, this,
            [this, server, firstProblem](const QByteArray& body) {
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
    cancelCheck();
    if (!addresses.isEmpty())
        add(addresses);
}

void MachineList::add(const QStringList& addresses)
{
    bool grew = false;
    for (const QString& address : addresses) {
        if (!m_addresses.contains(address)) {
            m_addresses.append(address);
            grew = true;
        }
    }
    if (grew) {
        save();
        emit machinesChanged();
    }
    pick(addresses.first());
    emit added(addresses.first());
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
    save();
    emit machinesChanged();
    if (m_current == address)
        pick(QString());
}

void MachineList::save() const
{
    QSettings settings;
    settings.setValue(settingsKey, m_addresses);
}
