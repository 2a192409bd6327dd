// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupsSource.h"
#include "MetricsFetcher.h"

#include <QPointer>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

class RemoteSystemReader;

// Another machine's groups of processes, from the prometheus-process-exporter
// beside its node_exporter: the same scheme and host on port 9256. Each
// reading asks for a reply unless one is on its way and serves the last
// one, read when it came; nothing waits on the network. While the exporter
// has not answered, or its last request failed, the machine keeps no
// groups ("not kept by this source"), as one without the exporter: there
// is nothing of them to show. The processors come from the reader's last
// reply of node_exporter. Any thread; the fetcher lives on the reader's.
class RemoteGroupsSource : public GroupsSource
{
public:
    static constexpr int exporterPort = 9256;

    RemoteGroupsSource(RemoteSystemReader& reader, const QUrl& nodeUrl);
    ~RemoteGroupsSource() override;

    // Where the exporter of a node_exporter's address answers.
    static QUrl exporterUrl(const QUrl& nodeUrl);

    Reading<GroupsReading> groups(std::chrono::steady_clock::time_point now,
                                  bool scanProcesses) override;
    int processors() override;

private:
    void take(const QByteArray& body);

    const RemoteSystemReader& m_reader;
    // The reader's child, gone with it.
    QPointer<MetricsFetcher> m_fetcher;
    mutable std::mutex m_mutex;
    std::optional<GroupsReading> m_last;
    int m_processors = 0;
    std::uint64_t m_served = 0;
};
