// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <optional>

// Why a Prometheus server cannot scrape an instance, in its own words: its
// list of active targets (/api/v1/targets), each with its health and the
// error of its last scrape. Asked only once the instance's figures are
// missing from the server's answers.
class PrometheusTargets
{
public:
    // The server's URL for its active targets.
    static QUrl activeTargetsUrl(const QUrl& server);
    // The error of the last scrape of the instance, shortened (below), when
    // the server reads its target down; nothing when it reads it up or not
    // yet scraped, when no active target is the instance, or when the
    // answer is not a successful one.
    static std::optional<QString> scrapeError(QByteArrayView json, const QString& instance);
    // A scrape error as Prometheus words it, without the request it was
    // made for and the dialling's details: "connection refused" for
    // `Get "http://h:9100/metrics": dial tcp h:9100: connect: connection
    // refused`, "no answer within the scrape timeout" for a context
    // deadline exceeded; anything else as it came. "the scrape failed" for
    // an empty one.
    static QString shortened(const QString& error);
};
