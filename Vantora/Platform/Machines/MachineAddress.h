// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// How a machine is known by its address text, the one the settings keep:
// its node_exporter's URL ("http://db-1:9100/metrics"), or a Prometheus
// server's with the instance and its host name in the fragment
// ("http://prom:9090#instance=db-1%3A9100&nodename=db-1"), node_exporter's
// with its host name when it gave one ("http://10.0.0.7:9100/metrics#nodename=db-1").
class MachineAddress
{
public:
    struct Parts
    {
        QUrl url;         // node_exporter's metrics, or the Prometheus server
        QString instance; // empty for node_exporter
        QString nodename;
    };
    static Parts partsOf(const QString& address);
    // The address of node_exporter's metrics with its host's name; the
    // address alone without one.
    static QString ofHost(const QString& metrics, const QString& nodename);
    // The address of an instance that the Prometheus server scrapes.
    static QString ofInstance(const QUrl& server, const QString& instance, const QString& nodename);
    // The address of what the user typed ("host", "host:port", a full URL),
    // read as node_exporter's, or nothing with what is wrong in error.
    static std::optional<QString> fromUserText(const QString& text, QString* error);
    // Whether it is an address this program makes: http or https, with a
    // host and no user name in it.
    static bool readable(const QString& address);
    // The address that is read: node_exporter's, or the Prometheus
    // server's for each of its instances. Credentials are kept by it.
    static QString readFrom(const QString& address);
    // How the machine is named to the user: by its host's name with the
    // address beside it, "db-1 (10.0.0.7:9100)" ("db-1:9200" when
    // node_exporter gave no name), or "db-1 (via prom)" through a
    // Prometheus server.
    static QString displayName(const QString& address);
};
