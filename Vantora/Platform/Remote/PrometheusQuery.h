// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

// Asking a Prometheus server, instead of the host, for a machine's
// node_exporter figures: the instant query of every series that Vantora
// reads for one instance, and the server's answer turned back into the
// exposition text that node_exporter itself serves, for the same parser.
//
// An instant query's samples come stamped with the time the server
// evaluated the query, not with the time it scraped them; the query
// therefore also asks for the scrape's own time (the newest of the times
// of the node's processor and memory samples, which one scrape writes
// together), as one element without labels.
class PrometheusQuery
{
public:
    // A PromQL string literal of the text: quoted, with backslashes, quotes
    // and line breaks escaped. An instance name is outside input; nothing
    // of it can end the literal.
    static QString quoted(const QString& text);
    // The selector of every series read, for one instance.
    static QString selectorFor(const QString& instance);
    // The instant query: the selector, and the time of the instance's last
    // scrape.
    static QString instantQueryFor(const QString& instance);
    // The server's URL for that query.
    static QUrl instantQueryUrl(const QUrl& server, const QString& instance);
    // The server's list of the instances it scrapes with node_exporter's
    // metrics: the series of node_uname_info.
    static QUrl instancesUrl(const QUrl& server);

    struct Instance
    {
        QString instance;
        QString nodename;

        friend bool operator==(const Instance&, const Instance&) = default;
    };
    // Reads /api/v1/series' JSON answer: the instances by name, each once,
    // in the server's order; nothing unless its status is "success".
    static std::optional<QList<Instance>> parseInstances(QByteArrayView json);

    struct Answer
    {
        // Exposition text, one line a sample.
        QByteArray text;
        // When the server scraped the samples, in seconds since the epoch:
        // the value of the element without labels, when there is one.
        std::optional<double> newestSample;
    };
    // One sample of an answer, its series's labels and its figure, as a
    // line of exposition text; nothing when the name or the figure could
    // not be read back from one.
    static std::optional<QByteArray> sampleLine(const QJsonObject& metric,
                                                const QJsonValue& figure);
    // The objects of an answer's data.result, each its own bytes (of json's,
    // which must outlive them), found in one pass without reading the
    // answer into a document, which for one of 16 MiB took ten times as
    // much memory; the rest of the answer, at most 64 KiB, is read as one.
    // Nothing unless its status is "success" and its resultType the one
    // given.
    static std::optional<QList<QByteArray>> resultObjects(QByteArrayView json,
                                                          QLatin1String resultType);
    // Reads /api/v1/query's JSON answer of a vector; nothing unless it is
    // one with status "success".
    static std::optional<Answer> parseVector(QByteArrayView json);
};
