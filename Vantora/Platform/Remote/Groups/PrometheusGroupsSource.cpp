// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusGroupsSource.h"

#include "NodeReading.h"
#include "ProcessExporterParser.h"
#include "PrometheusQuery.h"
#include "RemoteSystemReader.h"

#include <QDateTime>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {

std::optional<int> onlineProcessors(const NodeReading& reply)
{
    if (!reply.processors)
        return std::nullopt;
    return static_cast<int>(std::count_if(reply.processors->cbegin(), reply.processors->cend(),
                                          [](const ProcessorTicks& t) { return t.online; }));
}

// Any reply at all: whether the reader has taken a new one.
std::optional<bool> anyReply(const NodeReading&)
{
    return true;
}

// A regular expression (RE2, as Prometheus reads them) that matches the
// text and nothing else: every ASCII punctuation mark escaped, which RE2
// takes as itself; it refuses an escaped letter or control character, which
// match themselves unescaped.
QString literalPattern(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && (c.isPunct() || c.isSymbol()) && c != u'_' && c != u'-')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

PrometheusGroupsSource::PrometheusGroupsSource(RemoteSystemReader& reader)
    : m_reader(reader),
      m_fetcher(new MetricsFetcher(queryUrl(reader.url(), reader.instance()), &reader))
{
    QObject::connect(m_fetcher, &MetricsFetcher::fetched, m_fetcher,
                     [this](const QByteArray& body) { take(body); });
    QObject::connect(m_fetcher, &MetricsFetcher::failed, m_fetcher, [this](const QString&) {
        const std::lock_guard lock(m_mutex);
        m_last.reset();
    });
}

PrometheusGroupsSource::~PrometheusGroupsSource()
{
    // The fetcher is the reader's child and may outlive this source: what
    // it still sends goes nowhere.
    if (m_fetcher)
        QObject::disconnect(m_fetcher, nullptr, m_fetcher, nullptr);
}

QString PrometheusGroupsSource::hostOf(const QString& instance)
{
    const qsizetype colon = instance.lastIndexOf(u':');
    if (colon <= 0 || colon + 1 == instance.size())
        return instance;
    const QStringView port = QStringView(instance).sliced(colon + 1);
    if (!std::all_of(port.cbegin(), port.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return instance; // a bare IPv6 address, or no port
    // "[::1]:9100"'s colons before the port are the address's.
    const QStringView host = QStringView(instance).first(colon);
    if (host.contains(u':') && !host.startsWith(u'['))
        return instance;
    return host.toString();
}

QString PrometheusGroupsSource::queryFor(const QString& instance)
{
    // The exporter's series are matched by the host of their instance,
    // whatever its port (9256 by default): the one label that every server
    // has on them. The node's `nodename` is node_exporter's alone (the
    // process exporter has no uname series to join with), and `job` names
    // the kind of scrape ("node", "process"), not the machine. A server that
    // scrapes two process exporters on one host sums them as one.
    const QString host =
        PrometheusQuery::quoted(literalPattern(hostOf(instance)) + QStringLiteral("(:[0-9]+)?"));
    return QStringLiteral("{__name__=~\"namedprocess_namegroup_(cpu_seconds_total"
                          "|read_bytes_total|write_bytes_total)\",instance=~%1}"
                          " or namedprocess_namegroup_memory_bytes{memtype=\"resident\","
                          "instance=~%1}"
                          " or max(timestamp(namedprocess_namegroup_cpu_seconds_total"
                          "{instance=~%1}))")
        .arg(host);
}

QUrl PrometheusGroupsSource::queryUrl(const QUrl& server, const QString& instance)
{
    QUrl url = server;
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/v1/query"));
    url.setFragment(QString());
    url.setQuery(QStringLiteral("query=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(queryFor(instance))),
                 QUrl::StrictMode);
    return url;
}

void PrometheusGroupsSource::ask(MetricsFetcher& fetcher, const RemoteSystemReader& reader)
{
    if (reader.held() || fetcher.busy())
        return;
    fetcher.setAuthorization(reader.credentials().authorization());
    fetcher.fetch();
}

void PrometheusGroupsSource::take(const QByteArray& body)
{
    const std::optional<PrometheusQuery::Answer> answer = PrometheusQuery::parseVector(body);
    const std::lock_guard lock(m_mutex);
    if (!answer || !answer->newestSample) {
        // No exporter's series on the server: no groups to show.
        m_last.reset();
        m_lastScrape.reset();
        return;
    }
    // The same scrape again keeps the reading it made, and its time.
    if (m_last && m_lastScrape == answer->newestSample)
        return;
    auto readAt = std::chrono::steady_clock::now();
    const double age =
        static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - *answer->newestSample;
    if (age > 0.0)
        readAt -= std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(age));
    GroupsReading reading{ProcessExporterParser::parse(QByteArrayView(answer->text), readAt), true};
    if (reading.groups.isEmpty()) {
        m_last.reset();
        m_lastScrape.reset();
        return;
    }
    m_last = std::move(reading);
    m_lastScrape = answer->newestSample;
}

Reading<GroupsReading> PrometheusGroupsSource::groups(std::chrono::steady_clock::time_point now,
                                                      bool scanProcesses)
{
    Q_UNUSED(now);
    Q_UNUSED(scanProcesses);
    // Asked once a new scrape of the node: the server's pace, not the
    // monitor's.
    bool fresh = false;
    {
        const std::lock_guard lock(m_mutex);
        fresh = static_cast<bool>(m_reader.serveLatest(&anyReply, m_asked));
    }
    if (fresh && m_fetcher)
        QMetaObject::invokeMethod(
            m_fetcher, [fetcher = m_fetcher.data(), reader = &m_reader] { ask(*fetcher, *reader); },
            QThread::currentThread() == m_fetcher->thread() ? Qt::DirectConnection
                                                            : Qt::QueuedConnection);
    const std::lock_guard lock(m_mutex);
    if (!m_last)
        return ReadingFailure::notKept();
    return *m_last;
}

int PrometheusGroupsSource::processors()
{
    const Reading<int> latest = m_reader.serveLatest(&onlineProcessors, m_served);
    const std::lock_guard lock(m_mutex);
    if (latest)
        m_processors = *latest;
    return m_processors;
}
