// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteGroupsSource.h"

#include "NodeReading.h"
#include "ProcessExporterParser.h"
#include "RemoteSystemReader.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {

// Serves the process groups of another machine from its process exporter, and its processor count
// from the reader's replies. A call to groups() starts a request and returns the last answer held;
// the fetcher's signals later replace that answer through take(), or clear it on failure. The
// answer and the count are shared between threads under m_mutex.
std::optional<int> onlineProcessors(const NodeReading& reply)
{
    if (!reply.processors)
        return std::nullopt;
    return static_cast<int>(std::count_if(reply.processors->cbegin(), reply.processors->cend(),
                                          [](const ProcessorTicks& t) { return t.online; }));
}

} // namespace

RemoteGroupsSource::RemoteGroupsSource(RemoteSystemReader& reader, const QUrl& nodeUrl)
    : m_reader(reader), m_fetcher(new MetricsFetcher(exporterUrl(nodeUrl), &reader))
{
    // The fetcher is the context object, so the handlers run on its thread, and they hold a bare
    // pointer to this source until the destructor disconnects them.
    QObject::connect(m_fetcher, &MetricsFetcher::fetched, m_fetcher,
                     [this](const QByteArray& body) { take(body); });
    QObject::connect(m_fetcher, &MetricsFetcher::failed, m_fetcher, [this](const QString&) {
        const std::lock_guard lock(m_mutex);
        m_last.reset();
    });
}

RemoteGroupsSource::~RemoteGroupsSource()
{
    // The fetcher is the reader's child and may outlive this source: what
    // it still sends goes nowhere.
    if (m_fetcher)
        QObject::disconnect(m_fetcher, nullptr, m_fetcher, nullptr);
}

QUrl RemoteGroupsSource::exporterUrl(const QUrl& nodeUrl)
{
    // Built from nothing, so that the node address's path, query and user name are not carried
    // over.
    QUrl url;
    url.setScheme(nodeUrl.scheme());
    url.setHost(nodeUrl.host());
    url.setPort(exporterPort);
    url.setPath(QStringLiteral("/metrics"));
    return url;
}

void RemoteGroupsSource::take(const QByteArray& body)
{
    // Parsed before locking, so groups() waits for no more than the move.
    GroupsReading reading{
        ProcessExporterParser::parse(QByteArrayView(body), std::chrono::steady_clock::now()), true};
    const std::lock_guard lock(m_mutex);
    m_last = std::move(reading);
}

Reading<GroupsReading> RemoteGroupsSource::groups(std::chrono::steady_clock::time_point now,
                                                  bool scanProcesses)
{
    Q_UNUSED(now);
    Q_UNUSED(scanProcesses);
    // Asked before locking: both handlers take the same mutex, which is not recursive, so a signal
    // sent during a direct call would deadlock.
    QMetaObject::invokeMethod(
        m_fetcher, [fetcher = m_fetcher] { fetcher->fetch(); },
        QThread::currentThread() == m_fetcher->thread() ? Qt::DirectConnection
                                                        : Qt::QueuedConnection);
    const std::lock_guard lock(m_mutex);
    if (!m_last)
        return ReadingFailure::notKept();
    return *m_last;
}

int RemoteGroupsSource::processors()
{
    const Reading<int> latest = m_reader.serveLatest(&onlineProcessors, m_served);
    const std::lock_guard lock(m_mutex);
    // Without a new count the last one stands, 0 before the first.
    if (latest)
        m_processors = *latest;
    return m_processors;
}
