#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
    // Reads /api/v1/query's JSON answer of a vector; nothing unless it is
    // one with status "success".
    static std::optional<Answer> parseVector(QByteArrayView json);
};
