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

std::optional<QByteArray> PrometheusQuery::sampleLine(const QJsonObject& metric,
                                                      const QJsonValue& figure)
{
    const QString name = metric.value(QLatin1String("__name__")).toString();
    if (!isMetricName(name) || !figure.isString())
        return std::nullopt;
    const QString text = figure.toString();
    // The figure goes into a line of its own: it must be one word.
    if (text.isEmpty() || text.contains(u' ') || text.contains(u'\n') || text.contains(u'\t') ||
        text.contains(u'\r'))
        return std::nullopt;
    QByteArray line = name.toUtf8() + '{';
    for (auto it = metric.constBegin(); it != metric.constEnd(); ++it) {
        if (it.key() == QLatin1String("__name__") || !isMetricName(it.key()) ||
            it.key().contains(u':'))
            continue;
        line += it.key().toUtf8() + "=\"" + escapedLabel(it.value().toString()) + "\",";
    }
    line += "} " + text.toUtf8() + '\n';
    return line;
}

namespace {

// The most an answer holds beside its result array: a status, a type and
// perhaps a few warnings.
constexpr qsizetype maximumEnvelope = 64 * 1024;

// Where an answer's data.result array lies, found in one pass over its
// bytes without reading them into a document (which for an answer of
// 16 MiB took ten times as much memory): the array's brackets and the
// byte range of each object in it.
struct ResultArray
{
    qsizetype open = -1;
    qsizetype close = -1;
    QList<std::pair<qsizetype, qsizetype>> objects;
};

std::optional<ResultArray> findResult(QByteArrayView json)
{
    constexpr int maximumDepth = 64;
    // Per depth: whether it is an object, and the key last given in it
    // (its raw bytes, for the two depths that matter).
    bool object[maximumDepth + 1] = {};
    QByteArrayView key[3];
    int depth = 0;
    bool expectKey = false;
    QByteArrayView pendingKey;
    int resultDepth = -1; // inside the result array, once found
    qsizetype objectStart = -1;
    ResultArray result;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        switch (c) {
        case '"': {
            const qsizetype start = i + 1;
            for (++i; i < json.size() && json[i] != '"'; ++i) {
                if (json[i] == '\\')
                    ++i;
            }
            if (i >= json.size())
                return std::nullopt;
            if (expectKey)
                pendingKey = json.sliced(start, i - start);
            expectKey = false;
            break;
        }
        case ':':
            if (depth > 0 && depth < 3 && object[depth])
                key[depth] = pendingKey;
            break;
        case ',':
            expectKey = depth > 0 && object[depth];
            break;
        case '{':
        case '[':
            if (depth == maximumDepth)
                return std::nullopt;
            if (c == '[' && depth == 2 && resultDepth < 0 && result.open < 0 && object[1] &&
                object[2] && key[1] == "data" && key[2] == "result") {
                result.open = i;
                resultDepth = depth + 1;
            }
            if (c == '{' && depth == resultDepth)
                objectStart = i;
            ++depth;
            object[depth] = c == '{';
            expectKey = c == '{';
            break;
        case '}':
        case ']':
            if (depth == 0)
                return std::nullopt;
            --depth;
            if (c == '}' && depth == resultDepth && objectStart >= 0) {
                result.objects.append({objectStart, i + 1});
                objectStart = -1;
            }
            if (c == ']' && depth + 1 == resultDepth) {
                result.close = i;
                resultDepth = -2; // passed
            }
            expectKey = false;
            break;
        default:
            break;
        }
    }
    if (depth != 0)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<PrometheusQuery::Answer> PrometheusQuery::parseVector(QByteArrayView json)
{
    const std::optional<ResultArray> result = findResult(json);
    if (!result)
        return std::nullopt;
    // The answer without its samples, read whole; they are read one by
    // one, each a small document of its own.
    const bool found = result->open >= 0 && result->close > result->open;
    const QByteArray envelope = found ? json.first(result->open + 1).toByteArray() +
                                            json.sliced(result->close).toByteArray()
                                      : json.toByteArray();
    if (envelope.size() > maximumEnvelope)
        return std::nullopt;
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(envelope, &error).object();
    if (error.error != QJsonParseError::NoError ||
        root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    const QJsonObject data = root.value(QLatin1String("data")).toObject();
    if (data.value(QLatin1String("resultType")).toString() != QLatin1String("vector"))
        return std::nullopt;

    Answer answer;
    const auto take = [&answer](const QJsonObject& sample) {
        const QJsonArray value = sample.value(QLatin1String("value")).toArray();
        if (value.size() != 2 || !value[0].isDouble() || !value[1].isString())
            return;
        const QJsonObject metric = sample.value(QLatin1String("metric")).toObject();
        if (metric.isEmpty()) {
            // The scrape's time. value[0] is only when the query ran.
            bool ok = false;
            const double time = value[1].toString().toDouble(&ok);
            if (ok && std::isfinite(time) && (!answer.newestSample || time > *answer.newestSample))
                answer.newestSample = time;
            return;
        }
        if (const std::optional<QByteArray> line = sampleLine(metric, value[1]))
            answer.text += *line;
    };
    if (!found) {
        for (const QJsonValue& item : data.value(QLatin1String("result")).toArray())
            take(item.toObject());
        return answer;
    }
    for (const auto& [from, to] : result->objects) {
        const QJsonDocument sample =
            QJsonDocument::fromJson(QByteArray::fromRawData(json.data() + from, to - from), &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        take(sample.object());
    }
    return answer;
}
