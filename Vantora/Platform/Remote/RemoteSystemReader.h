// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Credentials.h"
#include "MetricsFetcher.h"
#include "NodeReading.h"
#include "SaidOnce.h"
#include "SystemReader.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

// The readings of another machine, from its node_exporter, or from a
// Prometheus server that scrapes it (an instant query of the same series for
// the instance; a pass finds a new reading only once the server has scraped
// again, and rates go over the times of the scrapes). Each pass of the
// monitor asks for one reply (fetch(), started by the first reading of the
// pass unless one is still on its way) and reads the last reply that came:
// a pass shows what the host said one pass before, and a host that answers
// slowly, or not at all, never holds the pass up.
//
// A pass that no new reply has come for, while nothing has gone wrong (the
// reply still on its way, or the server's next scrape not due), has nothing
// new to read (beginPass()): the monitor keeps the figures it has rather
// than count the same reply twice (which would read as an idle processor).
// Once a request has failed, a reading that no new reply has come for since
// it was last taken is an outage (ReadingFailure::unanswered), and one that
// the last reply lacked a failure of its own ("not in the reply"). The network counters
// carry the time their reply came, so rates are worked out over the time
// between replies.
//
// It is a QObject of the thread that made it, where its requests run and
// its replies land; every reading may be called from any thread.
class RemoteSystemReader : public QObject, public SystemReader
{
    Q_OBJECT
    // When the host last answered with node_exporter's metrics, or null.
    Q_PROPERTY(QDateTime lastAnswer READ lastAnswer NOTIFY answeredChanged)
    // What went wrong with the last request; empty while the host answers.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // Through a Prometheus server: the seconds between its scrapes of the
    // host (the shortest gap among the last few scrapes seen), 0 until two
    // have been seen (and always for node_exporter).
    Q_PROPERTY(double scrapeInterval READ scrapeInterval NOTIFY answeredChanged)
    // Where the last answer came from when a redirect led elsewhere, else
    // empty.
    Q_PROPERTY(QUrl redirectedTo READ redirectedTo NOTIFY answeredChanged)

public:
    // url: node_exporter's metrics, or with an instance a Prometheus server.
    explicit RemoteSystemReader(const QUrl& url, const QString& instance = {},
                                QObject* parent = nullptr);

    const QUrl& url() const { return m_url; }
    const QString& instance() const { return m_instance; }
    MetricsFetcher& fetcher() { return m_fetcher; }
    QDateTime lastAnswer() const { return m_lastAnswer; }
    const QString& problem() const { return m_problem; }
    double scrapeInterval() const { return m_scrapeInterval; }
    const QUrl& redirectedTo() const { return m_redirectedTo; }
    // Whether the last request that ended had a reply, of use or not:
    // through Prometheus, a problem with one is the instance's, one
    // without is the server's.
    bool replied() const { return m_replied; }
    // Starts a request unless one is in flight, or, through a Prometheus
    // server, unless its next scrape is not due yet, or while the
    // credentials are awaited.
    void fetch();
    // Through a Prometheus server, while the machine's past readings are
    // being read from its store: no request is made until pastTaken() says
    // how far they went, so that the live readings follow on from them.
    void awaitPast();
    // The past readings went up to the scrape at newestScrape (seconds
    // since the epoch; none: there were none), taken every `interval`
    // seconds (0: not known). A reply of no later a scrape is no new
    // reading.
    void pastTaken(std::optional<double> newestScrape, double interval);
    // The credentials that go with every request, none unless set. Held,
    // the reader asks nothing until they are set: their secret is still
    // being read.
    const Credentials& credentials() const { return m_credentials; }
    void setCredentials(const Credentials& credentials);
    void holdForCredentials() { m_held = true; }
    bool held() const { return m_held; }

    PassReadings beginPass() override;
    Reading<std::vector<ProcessorTicks>> processorTicks() override;
    Reading<MemoryReading> memory() override;
    Reading<DiskReading> rootFileSystem() override;
    Reading<InterfaceCounters> networkCounters() override;
    TimedInterfaceCounters timedNetworkCounters() override;
    // The last reply's file systems that hold data ("/" first), and
    // whether one is mounted at a path: listed there. Before the first
    // reply, nothing to tell.
    Reading<QStringList> dataFileSystems() override;
    std::optional<bool> isMountPoint(const QString& path) override;
    // Any of those, served as the root's is.
    Reading<DiskReading> fileSystem(const QString& mountPoint) override;

    // For the sources of the other resources (RemoteParts): their record of
    // the last reply, made by `make` from it and served as the readings
    // above are, `served` being the source's own. Any thread.
    template <typename T>
    Reading<T> serveLatest(std::optional<T> (*make)(const NodeReading&),
                           std::uint64_t& served) const
    {
        const std::lock_guard lock(m_mutex);
        return serve(make(m_reading), served);
    }

signals:
    // A reply came and was read (whether or not its figures changed).
    void answeredChanged();
    void problemChanged();
    // A request ended, answered or not.
    void fetchEnded();

private:
    void take(const QByteArray& body);
    void fail(const QString& problem);
    void noteScrapeGap(double seconds);
    // The last reply's number, or 0 before the first; under m_mutex.
    std::uint64_t serial() const;
    // A reading of the last reply's figures, unless `served` (the reply
    // the reading last served) has served them: then nothing new, with the
    // failed request's problem as its reason. Under m_mutex.
    template <typename T>
    Reading<T> serve(const std::optional<T>& figures, std::uint64_t& served) const
    {
        // The same reply again: nothing new, which is no failure while the
        // requests work; once one has failed, an outage with its problem
        // as the reason.
        if (serial() == served)
            return m_failure.isEmpty() ? Reading<T>() : ReadingFailure::outage(m_failure);
        served = serial();
        if (!figures)
            return ReadingFailure::ofRemote(notInTheReply());
        return *figures;
    }
    // The reason of a reading whose figures the host's last reply did not
    // have.
    static QString notInTheReply();

    QUrl m_url;
    QString m_instance;
    MetricsFetcher m_fetcher;
    Credentials m_credentials;
    bool m_held = false;
    // When the server scraped the samples of its last answer, in seconds
    // since the epoch; Prometheus only.
    std::optional<double> m_lastSample;
    // The times between the last scrapes seen, oldest first.
    static constexpr qsizetype scrapeGapsKept = 8;
    QList<double> m_scrapeGaps;
    double m_scrapeInterval = 0.0;
    bool m_awaitingPast = false;
    std::optional<double> m_pastUpTo;
    QUrl m_redirectTarget; // of the request in flight
    QUrl m_redirectedTo;
    QDateTime m_lastAnswer;
    QString m_problem;
    bool m_replied = false;
    // Says each problem once while it lasts.
    SaidOnce m_said;

    // The last reply, read by the network reading on another thread.
    mutable std::mutex m_mutex;
    NodeReading m_reading;
    std::chrono::steady_clock::time_point m_readAt;
    std::uint64_t m_serial = 0;
    // The problem of the requests since the last reply, for the readings.
    QString m_failure;

    // Which reply each reading last served (a source keeps its own); under
    // m_mutex.
    std::uint64_t m_processorsServed = 0;
    std::uint64_t m_memoryServed = 0;
    std::uint64_t m_diskServed = 0;
    std::uint64_t m_networkServed = 0;
    std::uint64_t m_passServed = 0;
    // When the last pass of an outage went on with nothing new.
    std::optional<std::chrono::steady_clock::time_point> m_lastFailedPass;
};
