// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteSystemReader.h"

#include "LogCategories.h"
#include "MetricsAddress.h"
#include "NodeExporterCollectors.h"
#include "PrometheusGroupsSource.h"
#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"
#include "RemoteGroupsSource.h"
#include "RemoteParts.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// What the reader says: the problem of its requests, one at a time.
QString requests()
{
    return QStringLiteral("requests");
}

} // namespace

QString RemoteSystemReader::notInTheReply()
{
    return QStringLiteral("not in the reply");
}

RemoteSystemReader::RemoteSystemReader(const QUrl& url, const QString& instance, QObject* parent)
    : QObject(parent), m_url(url), m_instance(instance),
      m_fetcher(instance.isEmpty() ? NodeExporterCollectors::ask(url)
                                   : PrometheusQuery::instantQueryUrl(url, instance),
                this),
      m_said(vantoraPlatformRemote())
{
    connect(&m_fetcher, &MetricsFetcher::fetched, this, &RemoteSystemReader::take);
    connect(&m_fetcher, &MetricsFetcher::failed, this, [this](const QString& problem) {
        // A server that refuses the collectors asked for (a node_exporter
        // without one of them, something else behind the address) is asked
        // for everything, at once, and its refusal is no failure.
        if (m_instance.isEmpty() && m_fetcher.url() != m_url &&
            problem == QLatin1String("the server answered HTTP 400")) {
            const QUrl without = NodeExporterCollectors::ask(m_url, false);
            m_fetcher.setUrl(m_fetcher.url() != without ? without : m_url);
            QMetaObject::invokeMethod(this, &RemoteSystemReader::fetch, Qt::QueuedConnection);
            return;
        }
        m_replied = false;
        fail(problem);
    });
    connect(&m_fetcher, &MetricsFetcher::redirected, this,
            [this](const QUrl& to) { m_redirectTarget = to; });
    for (const RemotePart* part : RemoteParts::all())
        addSource(part->sourceFor(*this));
    // The groups of processes from the process exporter beside
    // node_exporter, asked on its port or of the same server.
    if (instance.isEmpty())
        addSource(std::make_shared<RemoteGroupsSource>(*this, url));
    else
        addSource(std::make_shared<PrometheusGroupsSource>(*this));
}

void RemoteSystemReader::fetch()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &RemoteSystemReader::fetch, Qt::QueuedConnection);
        return;
    }
    if (m_awaitingPast || m_held)
        return;
    if (!m_fetcher.busy())
        m_redirectTarget.clear();
    // A server that scrapes every 15 s is asked once a scrape, not once a
    // pass. Its clock and this one's may differ: a wait longer than one
    // interval is taken for that, and the server asked anyway.
    if (m_lastSample && m_scrapeInterval > 0.0 && m_problem.isEmpty()) {
        const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        const double wait = *m_lastSample + m_scrapeInterval - now;
        if (wait > 0.0 && wait < m_scrapeInterval)
            return;
    }
    m_fetcher.fetch();
}

void RemoteSystemReader::awaitPast()
{
    m_awaitingPast = true;
}

void RemoteSystemReader::pastTaken(std::optional<double> newestScrape, double interval)
{
    m_awaitingPast = false;
    m_pastUpTo = newestScrape;
    // The interval is known now rather than after two replies; the gap
    // between the past's last scrape and the first reply is not one.
    if (interval > 0.0) {
        noteScrapeGap(interval);
        emit answeredChanged();
    }
    fetch();
}

void RemoteSystemReader::setCredentials(const Credentials& credentials)
{
    m_credentials = credentials;
    m_fetcher.setAuthorization(credentials.authorization());
    m_held = false;
}

void RemoteSystemReader::take(const QByteArray& body)
{
    m_replied = true;
    auto readAt = std::chrono::steady_clock::now();
    NodeReading reading;
    bool fresh = true;
    if (m_instance.isEmpty()) {
        reading = PrometheusTextParser::parse(body);
        if (!reading.problem.isEmpty()) {
            fail(reading.problem);
            return;
        }
        if (!reading.fromNodeExporter) {
            fail(QStringLiteral("not node_exporter's metrics"));
            return;
        }
    } else {
        const std::optional<PrometheusQuery::Answer> answer = PrometheusQuery::parseVector(body);
        if (!answer) {
            fail(QStringLiteral("not a Prometheus server's answer"));
            return;
        }
        reading = PrometheusTextParser::parse(answer->text);
        if (!reading.problem.isEmpty()) {
            fail(reading.problem);
            return;
        }
        if (!reading.fromNodeExporter || !answer->newestSample) {
            fail(QStringLiteral("the server has no node_exporter figures for %1").arg(m_instance));
            return;
        }
        // The same scrape as last time is no new reading; a new one was
        // taken when the server says, not when it answered.
        fresh = answer->newestSample != m_lastSample &&
                !(m_pastUpTo && *answer->newestSample <= *m_pastUpTo);
        if (fresh && m_lastSample && *answer->newestSample > *m_lastSample)
            noteScrapeGap(*answer->newestSample - *m_lastSample);
        m_lastSample = answer->newestSample;
        const double age = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 -
                           *answer->newestSample;
        if (age > 0.0)
            readAt -= std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(age));
    }
    {
        const std::lock_guard lock(m_mutex);
        if (fresh) {
            m_reading = std::move(reading);
            m_readAt = readAt;
            ++m_serial;
        }
        m_failure.clear();
    }
    m_lastAnswer = QDateTime::currentDateTime();
    m_redirectedTo = m_redirectTarget;
    if (!m_problem.isEmpty()) {
        m_problem.clear();
        m_said.recover(requests());
        emit problemChanged();
    }
    emit answeredChanged();
    emit fetchEnded();
}

void RemoteSystemReader::noteScrapeGap(double seconds)
{
    // A scrape this reader did not see between two that it did makes a gap
    // of two intervals or more; were that taken for the interval, the
    // reader would ask that much less often and go on missing scrapes. The
    // server's interval is the smallest of the last few gaps.
    if (m_scrapeGaps.size() == scrapeGapsKept)
        m_scrapeGaps.removeFirst();
    m_scrapeGaps.append(seconds);
    m_scrapeInterval = *std::min_element(m_scrapeGaps.cbegin(), m_scrapeGaps.cend());
}

void RemoteSystemReader::fail(const QString& problem)
{
    // A problem that lasts many requests is said once; another in its
    // place is said too.
    const bool changed = problem != m_problem;
    if (changed)
        m_said.recover(requests());
    // Through Prometheus, the server when it did not answer.
    const QString name =
        m_instance.isEmpty() ? MetricsAddress::displayName(url())
        : m_replied
            ? m_instance
            : QStringLiteral("the Prometheus server at %1").arg(MetricsAddress::displayName(url()));
    m_said.fail(requests(), QStringLiteral("Vantora: %1: %2").arg(name, problem));
    if (changed) {
        {
            const std::lock_guard lock(m_mutex);
            m_failure = problem;
        }
        m_problem = problem;
        emit problemChanged();
    }
    emit fetchEnded();
}

std::uint64_t RemoteSystemReader::serial() const
{
    return m_serial;
}

SystemReader::PassReadings RemoteSystemReader::beginPass()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    // Waiting for a reply is not failing to get one; once a request has
    // failed, the pass goes on and its readings come back empty.
    if (serial() == m_passServed && m_problem.isEmpty())
        return PassReadings::Unchanged;
    // Through a server that scrapes every few seconds, a bar is a scrape:
    // the readings of an outage fail once a scrape missed, not once a pass.
    const auto now = std::chrono::steady_clock::now();
    if (serial() == m_passServed && m_scrapeInterval > 1.5 && m_lastFailedPass &&
        now - *m_lastFailedPass < std::chrono::duration<double>(m_scrapeInterval - 0.5))
        return PassReadings::Unchanged;
    if (serial() == m_passServed)
        m_lastFailedPass = now;
    else
        m_lastFailedPass.reset();
    m_passServed = serial();
    return PassReadings::New;
}

Reading<std::vector<ProcessorTicks>> RemoteSystemReader::processorTicks()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    return serve(m_reading.processors, m_processorsServed);
}

Reading<MemoryReading> RemoteSystemReader::memory()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    return serve(m_reading.memory, m_memoryServed);
}

Reading<DiskReading> RemoteSystemReader::rootFileSystem()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    // Without all three figures of "/", none of them makes a reading.
    const DiskReading& root = m_reading.rootFileSystem;
    const bool whole = root.sizeBytes && root.freeBytes && root.availableBytes;
    return serve(whole ? std::optional(root) : std::nullopt, m_diskServed);
}

Reading<QStringList> RemoteSystemReader::dataFileSystems()
{
    const std::lock_guard lock(m_mutex);
    if (m_serial == 0)
        return m_failure.isEmpty() ? Reading<QStringList>() : ReadingFailure::outage(m_failure);
    return m_reading.fileSystems.keys();
}

std::optional<bool> RemoteSystemReader::isMountPoint(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    if (m_serial == 0)
        return std::nullopt;
    return m_reading.fileSystems.contains(path);
}

Reading<DiskReading> RemoteSystemReader::fileSystem(const QString& mountPoint)
{
    if (mountPoint == QLatin1String("/"))
        return rootFileSystem();
    fetch();
    const std::lock_guard lock(m_mutex);
    const auto it = m_reading.fileSystems.constFind(mountPoint);
    return serve(it == m_reading.fileSystems.cend() ? std::nullopt : std::optional(*it),
                 m_diskServed);
}

Reading<InterfaceCounters> RemoteSystemReader::networkCounters()
{
    return timedNetworkCounters().counters;
}

TimedInterfaceCounters RemoteSystemReader::timedNetworkCounters()
{
    const std::lock_guard lock(m_mutex);
    if (m_serial == 0)
        return {};
    // The same reply again while requests fail is an outage, dated by the
    // last reply; while they work, the same counters, which read as
    // nothing new.
    if (serial() == m_networkServed && !m_failure.isEmpty())
        return {ReadingFailure::outage(m_failure), m_readAt};
    m_networkServed = serial();
    return {m_reading.network, m_readAt};
}
