#include "RemoteSystemReader.h"

#include "MetricsAddress.h"
#include "PrometheusTextParser.h"

#include <QThread>

#include <cstdio>

RemoteSystemReader::RemoteSystemReader(const QUrl& url, QObject* parent)
    : QObject(parent), m_fetcher(url, this)
{
    connect(&m_fetcher, &MetricsFetcher::fetched, this, &RemoteSystemReader::take);
    connect(&m_fetcher, &MetricsFetcher::failed, this, &RemoteSystemReader::fail);
}

void RemoteSystemReader::fetch()
{
    if (QThread::currentThread() == thread())
        m_fetcher.fetch();
    else
        QMetaObject::invokeMethod(&m_fetcher, &MetricsFetcher::fetch, Qt::QueuedConnection);
}

void RemoteSystemReader::take(const QByteArray& body)
{
    NodeReading reading = PrometheusTextParser::parse(body);
    if (!reading.fromNodeExporter) {
        fail(QStringLiteral("not node_exporter's metrics"));
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_reading = std::move(reading);
        m_readAt = std::chrono::steady_clock::now();
        ++m_serial;
    }
    m_lastAnswer = QDateTime::currentDateTime();
    if (!m_problem.isEmpty()) {
        m_problem.clear();
        m_reportedProblem.clear();
        emit problemChanged();
    }
    emit answeredChanged();
    emit fetchEnded();
}

void RemoteSystemReader::fail(const QString& problem)
{
    if (problem != m_reportedProblem) {
        m_reportedProblem = problem;
        const QByteArray line = "Vantora: " + MetricsAddress::displayName(url()).toUtf8() + ": " +
                                problem.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    }
    if (problem != m_problem) {
        m_problem = problem;
        emit problemChanged();
    }
    emit fetchEnded();
}

std::uint64_t RemoteSystemReader::serial() const
{
    return m_serial;
}

std::optional<std::vector<ProcessorTicks>> RemoteSystemReader::processorTicks()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    if (serial() == m_processorsServed)
        return std::nullopt;
    m_processorsServed = serial();
    return m_reading.processors;
}

std::optional<MemoryReading> RemoteSystemReader::memory()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    if (serial() == m_memoryServed)
        return std::nullopt;
    m_memoryServed = serial();
    return m_reading.memory;
}

DiskReading RemoteSystemReader::rootFileSystem()
{
    fetch();
    const std::lock_guard lock(m_mutex);
    if (serial() == m_diskServed)
        return {};
    m_diskServed = serial();
    return m_reading.rootFileSystem;
}

InterfaceCounters RemoteSystemReader::networkCounters()
{
    return timedNetworkCounters().counters;
}

TimedInterfaceCounters RemoteSystemReader::timedNetworkCounters()
{
    const std::lock_guard lock(m_mutex);
    if (m_serial == 0)
        return {};
    return {m_reading.network, m_readAt};
}
