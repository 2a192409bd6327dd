// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The address of another machine's metrics, from what the user typed:
// "host", "host:port", "[v6 address]:port" or a full http(s) URL. A plain
// host speaks http, or https when credentials go with it (plain http only
// when the user typed it); the port is node_exporter's 9100 and the path
// "/metrics" unless given.
class MetricsAddress
{
public:
    static constexpr int defaultPort = 9100;

    // The URL, or nothing with a line saying what is wrong in error.
    static std::optional<QUrl> fromUserText(const QString& text, QString* error,
                                            bool withCredentials = false);
    // How the machine is named to the user: its host, and the port when it
    // is not the usual one.
    static QString displayName(const QUrl& url);
};
