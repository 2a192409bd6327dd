// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupsSource.h"
#include "MetricsFetcher.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

class RemoteSystemReader;

// The groups of processes of a machine read through a Prometheus server,
// from the prometheus-process-exporter series that the same server scrapes
// on the same host. Once for every new scrape of the machine's
// node_exporter that the reader takes, one instant query of the exporter's
// CPU seconds, resident memory and read and written bytes; its answer is
// read by the process exporter's own rules, each group stamped with the
// time the server scraped it, so that rates go over the scrape interval.
// Nothing waits on the network: each reading serves the last answer. While
// the server has no such series, or its last answer failed, the machine
// keeps no groups ("not kept by this source"). Any thread; the fetcher
// lives on the reader's.
class PrometheusGroupsSource : public GroupsSource
{
public:
    explicit PrometheusGroupsSource(RemoteSystemReader& reader);
    ~PrometheusGroupsSource() override;

    // The host of an instance ("db-1:9100", "[::1]:9100"): the text before
    // its port, or the whole instance when it has none.
    static QString hostOf(const QString& instance);
    // The instant query of the exporter's series on the instance's host,
    // and the time of their scrape as one element without labels.
    static QString queryFor(const QString& instance);
    static QUrl queryUrl(const QUrl& server, const QString& instance);

    Reading<GroupsReading> groups(std::chrono::steady_clock::time_point now,
                                  bool scanProcesses) override;
    int processors() override;

private:
    // On the fetcher's thread, which is the reader's; the reader outlives
    // its child, the fetcher, and the request made on the reader's
    // credentials.
    static void ask(MetricsFetcher& fetcher, const RemoteSystemReader& reader);
    void take(const QByteArray& body);

    const RemoteSystemReader& m_reader;
    // The reader's child, gone with it.
    QPointer<MetricsFetcher> m_fetcher;
    mutable std::mutex m_mutex;
    std::optional<GroupsReading> m_last;
    std::optional<double> m_lastScrape;
    int m_processors = 0;
    std::uint64_t m_served = 0;
    std::uint64_t m_asked = 0;
};
