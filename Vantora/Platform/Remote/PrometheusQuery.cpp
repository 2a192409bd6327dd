#include "PrometheusQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

QString PrometheusQuery::quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString PrometheusQuery::selectorFor(const QString& instance)
{
    return QStringLiteral(
               "{__name__=~\"node_cpu_seconds_total"
               "|node_memory_(MemTotal|MemFree|MemAvailable|Inactive|SwapTotal|SwapFree)_bytes"
               "|node_filesystem_(size|free|avail)_bytes"
               "|node_network_(receive|transmit)_bytes_total"
               "|node_disk_(read|written)_bytes_total"
               "|node_pressure_.+_seconds_total\",instance=%1}")
        .arg(quoted(instance));
}

namespace {

QUrl apiUrl(const QUrl& server, const QString& endpoint)
{
    QUrl url = server;
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + endpoint);
    url.setFragment(QString());
    return url;
}

} // namespace

QUrl PrometheusQuery::instancesUrl(const QUrl& server)
{
    QUrl url = apiUrl(server, QStringLiteral("/api/v1/series"));
    url.setQuery(QStringLiteral("match%5B%5D=node_uname_info"), QUrl::StrictMode);
    return url;
}

std::optional<QList<PrometheusQuery::Instance>> PrometheusQuery::parseInstances(QByteArrayView json)
{
    const QJsonObject root = QJsonDocument::fromJson(json.toByteArray()).object();
    if (root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    QList<Instance> result;
    for (const QJsonValue& item : root.value(QLatin1String("data")).toArray()) {
        const QJsonObject labels = item.toObject();
        const QString instance = labels.value(QLatin1String("instance")).toString();
        if (instance.isEmpty())
            continue;
        if (std::any_of(result.cbegin(), result.cend(),
                        [&](const Instance& i) { return i.instance == instance; }))
            continue;
        QString nodename = labels.value(QLatin1String("nodename")).toString();
        result.append({instance, nodename.isEmpty() ? instance : nodename});
    }
    return result;
}

QString PrometheusQuery::instantQueryFor(const QString& instance)
{
    // The time of the node's own samples, not of the server's `up`: a
    // server that has them from another (federated, or written to it)
    // keeps their scrape times but has no `up` of that instance. max()
    // takes the labels off: the element can't be mistaken for a series,
    // and `or` keeps it beside them (it matches on labels, names aside, and
    // every series has an instance).
    const QString label = quoted(instance);
    return selectorFor(instance) + QStringLiteral(" or max(timestamp(node_cpu_seconds_total"
                                                  "{instance=%1}) or timestamp("
                                                  "node_memory_MemTotal_bytes{instance=%1}))")
                                       .arg(label);
}

QUrl PrometheusQuery::instantQueryUrl(const QUrl& server, const QString& instance)
{
    QUrl url = apiUrl(server, QStringLiteral("/api/v1/query"));
    url.setQuery(QStringLiteral("query=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(instantQueryFor(instance))),
                 QUrl::StrictMode);
    return url;
}

namespace {

// A label value in the exposition format's escaping.
QByteArray escapedLabel(const QString& value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

bool isMetricName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<PrometheusQuery::Answer> PrometheusQuery::parseVector(QByteArrayView json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray());
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    const QJsonObject data = root.value(QLatin1String("data")).toObject();
    if (data.value(QLatin1String("resultType")).toString() != QLatin1String("vector"))
        return std::nullopt;

    Answer answer;
    for (const QJsonValue& item : data.value(QLatin1String("result")).toArray()) {
        const QJsonObject sample = item.toObject();
        const QJsonObject metric = sample.value(QLatin1String("metric")).toObject();
        const QJsonArray value = sample.value(QLatin1String("value")).toArray();
        if (value.size() != 2 || !value[0].isDouble() || !value[1].isString())
            continue;
        const QString figure = value[1].toString();
        if (metric.isEmpty()) {
            // The scrape's time. value[0] is only when the query ran.
            bool ok = false;
            const double time = figure.toDouble(&ok);
            if (ok && std::isfinite(time) && (!answer.newestSample || time > *answer.newestSample))
                answer.newestSample = time;
            continue;
        }
        const QString name = metric.value(QLatin1String("__name__")).toString();
        if (!isMetricName(name))
            continue;
        // The figure goes into a line of its own: it must be one word.
        if (figure.isEmpty() || figure.contains(u' ') || figure.contains(u'\n') ||
            figure.contains(u'\t') || figure.contains(u'\r'))
            continue;
        QByteArray line = name.toUtf8() + '{';
        for (auto it = metric.constBegin(); it != metric.constEnd(); ++it) {
            if (it.key() == QLatin1String("__name__") || !isMetricName(it.key()) ||
                it.key().contains(u':'))
                continue;
            line += it.key().toUtf8() + "=\"" + escapedLabel(it.value().toString()) + "\",";
        }
        line += "} " + figure.toUtf8() + '\n';
        answer.text += line;
    }
    return answer;
}
