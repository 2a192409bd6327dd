// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Every machine that one Prometheus server scrapes with node_exporter, as
// one refresh read them: a row an instance, its figures each a share (0-1)
// or bytes a second, or nothing when the server had none for it.
struct FleetRow
{
    QString instance;
    // The target's labels but the instance: job, and those of the
    // server's configuration.
    QMap<QString, QString> labels;
    bool up = false;
    // Why the server cannot scrape it, in the server's words, shortened;
    // empty while it is up or before the server said.
    QString why;
    std::optional<double> cpu;
    std::optional<double> memory;
    std::optional<double> disk; // the root file system
    std::optional<double> download;
    std::optional<double> upload;
    std::optional<double> pressure; // the share of time a task waited for a processor
    // The processors' busy share at each of the last scrapes, oldest
    // first; nothing where the server had no figure (a gap).
    QList<std::optional<double>> cpuHistory;
    int alertsFiring = 0;

    friend bool operator==(const FleetRow&, const FleetRow&) = default;
};

struct FleetReading
{
    // When the server evaluated the queries, in seconds since the epoch.
    double at = 0.0;
    // The seconds between refreshes (the server's scrape interval).
    double interval = 0.0;
    // Why the server did not answer; empty when it did. The rows stay as
    // last read.
    QString problem;
    // Requests made for this refresh.
    int requests = 0;
    QList<FleetRow> rows;

    friend bool operator==(const FleetReading&, const FleetReading&) = default;
};
