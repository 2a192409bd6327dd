// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusQuery.h"

#include "RemoteParts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>

// Builds the requests for a Prometheus server's instances and one instance's latest samples, and
// turns the answer back into lines of the text exposition format. selectorFor() and
// instantQueryFor() write the query, with quoted() escaping the instance. On the way back,
// resultObjects() uses findResult() to locate the elements and reads the small rest of the answer
// as a document, and parseVector() has takeSample() read each element through a JsonCursor.
// Samples add lines to the Answer's text; an element without labels gives its newest sample time.
QString PrometheusQuery::quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        // The backslash goes in front here and the character itself follows in the last branch
        // below: a"b becomes "a\"b".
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

// Prometheus matches =~ against the whole name, so a family has to be given in full or with its
// own wildcard. Every remote part adds its families as further alternatives.
QString PrometheusQuery::selectorFor(const QString& instance)
{
    QString families = QStringLiteral(
        "node_cpu_seconds_total"
        "|node_memory_(MemTotal|MemFree|MemAvailable|Inactive|SwapTotal|SwapFree)_bytes"
        "|node_filesystem_(size|free|avail)_bytes"
        "|node_network_(receive|transmit)_bytes_total");
    for (const RemotePart* part : RemoteParts::all())
        families += u'|' + part->families();
    // Both arguments are put in at once, so a %1 or %2 within the instance's name isn't taken for
    // a placeholder.
    return QStringLiteral("{__name__=~\"%1\",instance=%2}").arg(families, quoted(instance));
}

namespace {

// The server's own path is kept as a prefix, so a server at /prom/ is asked at /prom/api/v1/query.
// The query is left to the caller to set.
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

// Nothing is returned unless the status is "success", which also covers text that isn't JSON, as
// that reads as an empty object. A successful answer without data gives an empty list.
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
    // The %1 are replaced in this last piece only, not in the selector before it. max() spans the
    // CPU and memory timestamps, so either family is enough to give the time.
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
    // Going byte by byte is enough: in UTF-8 the bytes of a character beyond ASCII are all 0x80 or
    // more and can't match a quote, backslash or line feed.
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

// Letters, underscores and colons anywhere, digits after the first character: node_cpu0 passes,
// 0node doesn't, and neither does an empty name.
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

// Writes one series as a line of the exposition format: the name up with an instance of a:9100 and
// the figure "1" gives up{instance="a:9100",} 1. The comma after the last label is allowed there.
// Nothing is returned for a series without a valid name or with a figure that isn't a string, the
// form Prometheus gives its figures in.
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
        // A colon is valid in a metric's name but not in a label's, so the shared test isn't
        // enough here.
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
    // Each pair is the offset of the opening brace and the offset just past the closing one.
    QList<std::pair<qsizetype, qsizetype>> objects;
};

// Follows only strings, nesting and keys, enough to tell the result array from brackets inside
// labels. It isn't a check of the grammar: it fails on an unclosed string, unbalanced nesting or a
// depth beyond 64, and leaves the parsing of the pieces to its callers.
std::optional<ResultArray> findResult(QByteArrayView json)
{
    constexpr int maximumDepth = 64;
    // Per depth: whether it is an object, and the key last given in it
    // (its raw bytes, for the two depths that matter).
    bool object[maximumDepth + 1] = {};
    // Indexed by depth, so entry 0 stays unused: key[1] is the outermost object's key and key[2]
    // that of an object within it.
    QByteArrayView key[3];
    int depth = 0;
    bool expectKey = false;
    QByteArrayView pendingKey;
    // -1 before the array is found, 3 within it and -2 after it. No depth equals a negative value,
    // so the tests below hold only inside the array.
    int resultDepth = -1; // inside the result array, once found
    qsizetype objectStart = -1;
    ResultArray result;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        switch (c) {
        case '"': {
            const qsizetype start = i + 1;
            for (++i; i < json.size() && json[i] != '"'; ++i) {
                // Steps over the escaped character, so that \" doesn't end the string. An escape
                // at the very end moves i past the size, which the test below catches.
                if (json[i] == '\\')
                    ++i;
            }
            if (i >= json.size())
                return std::nullopt;
            // A string is a key only right after an opening brace or a comma in an object;
            // elsewhere it is a value.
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
            // Only the array at data.result counts, at depth 2 before it is entered. A "result"
            // elsewhere, or a later one once open is set, is passed over.
            if (c == '[' && depth == 2 && resultDepth < 0 && result.open < 0 && object[1] &&
                object[2] && key[1] == "data" && key[2] == "result") {
                result.open = i;
                resultDepth = depth + 1;
            }
            // The depth is still that outside the brace, so only the array's own elements match;
            // the metric object within one is a level deeper.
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
    // A reply cut off in transit ends with brackets still open.
    if (depth != 0)
        return std::nullopt;
    return result;
}

// JSON values read straight from the bytes, for the samples of an answer
// (a document of each took ten times as long): strings with their escapes
// undone, numbers, and anything else passed over. Anything that is not
// JSON fails.
class JsonCursor
{
public:
    // Points into the caller's bytes and owns nothing, so they have to outlive the cursor.
    JsonCursor(const char* p, const char* end) : m_p(p), m_end(end) {}

    bool atEnd()
    {
        space();
        return m_p == m_end;
    }
    // Moves past c only if it comes next, white space aside; otherwise the caller may try
    // something else at the same place.
    bool take(char c)
    {
        space();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // Looks without moving past the character. '\0' stands for the end, and starts no JSON value.
    char next()
    {
        space();
        return m_p == m_end ? '\0' : *m_p;
    }

    // Copies the runs between escapes whole and undoes each escape on its own. A bare control
    // character, an unknown escape or a missing closing quote fails.
    std::optional<QByteArray> string()
    {
        if (!take('"'))
            return std::nullopt;
        QByteArray out;
        for (;;) {
            const char* const start = m_p;
            // The cast keeps UTF-8 bytes of 0x80 and more from counting as negative, and so as
            // control characters, where char is signed.
            while (m_p < m_end && *m_p != '"' && *m_p != '\\' &&
                   static_cast<unsigned char>(*m_p) >= 0x20)
                ++m_p;
            out.append(start, m_p - start);
            if (m_p == m_end || static_cast<unsigned char>(*m_p) < 0x20)
                return std::nullopt;
            if (*m_p++ == '"')
                return out;
            if (m_p == m_end)
                return std::nullopt;
            const char e = *m_p++;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out.append(e);
                break;
            case 'b':
                out.append('\b');
                break;
            case 'f':
                out.append('\f');
                break;
            case 'n':
                out.append('\n');
                break;
            case 'r':
                out.append('\r');
                break;
            case 't':
                out.append('\t');
                break;
            case 'u': {
                std::optional<char32_t> unit = hex4();
                if (!unit)
                    return std::nullopt;
                char32_t code = *unit;
                if (code >= 0xD800 && code < 0xDC00 && m_end - m_p >= 6 && m_p[0] == '\\' &&
                    m_p[1] == 'u') {
                    m_p += 2;
                    const std::optional<char32_t> low = hex4();
                    if (!low)
                        return std::nullopt;
                    code = *low >= 0xDC00 && *low < 0xE000
                               ? 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00)
                               : 0xFFFD;
                } else if (code >= 0xD800 && code < 0xE000)
                    code = 0xFFFD;
                out += QString::fromUcs4(&code, 1).toUtf8();
                break;
            }
            default:
                return std::nullopt;
            }
        }
    }

    // Walks JSON's number grammar first, as from_chars() alone also takes words such as inf and
    // nan. Of 01 only the 0 is read, and the 1 left over fails the caller's next step.
    std::optional<double> number()
    {
        space();
        const char* const start = m_p;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            return std::nullopt;
        if (*m_p == '0')
            ++m_p;
        else
            digits();
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return std::nullopt;
            digits();
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return std::nullopt;
            digits();
        }
        double value = 0.0;
        const auto [ptr, ec] = std::from_chars(start, m_p, value);
        // A number beyond double's range is still valid JSON, so it passes, with value left at
        // 0.0.
        if (ptr != m_p || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return std::nullopt;
        return value;
    }

    // Passes over one value of any kind.
    bool skip(int depth = 0)
    {
        // Limits the recursion, so deeply nested input can't use up the stack.
        if (depth > 64)
            return false;
        switch (next()) {
        case '"':
            return string().has_value();
        case '{':
            take('{');
            if (take('}'))
                return true;
            // After a comma another key has to come, so a trailing comma fails.
            do {
                if (!string() || !take(':') || !skip(depth + 1))
                    return false;
            } while (take(','));
            return take('}');
        case '[':
            take('[');
            if (take(']'))
                return true;
            do {
                if (!skip(depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number().has_value();
        }
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void digits()
    {
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
    }
    void space()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool word(QByteArrayView w)
    {
        if (m_end - m_p < w.size() || QByteArrayView(m_p, w.size()) != w)
            return false;
        m_p += w.size();
        return true;
    }
    // Reads exactly four digits of either case: 00e9 gives 0xE9. The caller has taken the
    // backslash and the u already.
    std::optional<char32_t> hex4()
    {
        if (m_end - m_p < 4)
            return std::nullopt;
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<char32_t>(d);
        }
        return value;
    }

    const char* m_p;
    const char* m_end;
};

bool isMetricNameBytes(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// One element of the result array, as the document's reading of it would
// take it: {"metric": {labels}, "value": [time, "figure"]}, its keys in any
// order, a key given twice the last. Nothing when it is not JSON; an
// element that is JSON and not a sample leaves the answer as it is.
bool takeSample(QByteArrayView bytes, PrometheusQuery::Answer& answer)
{
    JsonCursor in(bytes.data(), bytes.data() + bytes.size());
    QList<std::pair<QByteArray, QByteArray>> labels;
    bool metricObject = false;
    bool valueUsable = false;
    QByteArray figure;
    if (!in.take('{'))
        return false;
    if (!in.take('}')) {
        do {
            const std::optional<QByteArray> key = in.string();
            if (!key || !in.take(':'))
                return false;
            // A second metric replaces the labels of the first, and one that isn't an object
            // leaves none.
            if (*key == "metric") {
                labels.clear();
                metricObject = in.next() == '{';
                if (!metricObject) {
                    if (!in.skip())
                        return false;
                    // In a do loop, continue goes to the condition, so the comma before the next
                    // key is still taken.
                    continue;
                }
                in.take('{');
                if (!in.take('}')) {
                    do {
                        std::optional<QByteArray> name = in.string();
                        if (!name || !in.take(':'))
                            return false;
                        // A value that is no string reads as empty, as the
                        // document's toString() gives it.
                        QByteArray value;
                        if (in.next() == '"') {
                            std::optional<QByteArray> text = in.string();
                            if (!text)
                                return false;
                            value = std::move(*text);
                        } else if (!in.skip())
                            return false;
                        labels.append({std::move(*name), std::move(value)});
                    } while (in.take(','));
                    if (!in.take('}'))
                        return false;
                }
            } else if (*key == "value") {
                valueUsable = false;
                if (in.next() != '[') {
                    if (!in.skip())
                        return false;
                    continue;
                }
                in.take('[');
                int count = 0;
                bool time = false;
                bool text = false;
                if (!in.take(']')) {
                    do {
                        ++count;
                        if (count == 1 && in.next() != '"' && in.next() != '[' &&
                            in.next() != '{' && in.next() != 't' && in.next() != 'f' &&
                            in.next() != 'n') {
                            if (!in.number())
                                return false;
                            time = true;
                        } else if (count == 2 && in.next() == '"') {
                            std::optional<QByteArray> s = in.string();
                            if (!s)
                                return false;
                            figure = std::move(*s);
                            text = true;
                        } else if (!in.skip())
                            return false;
                    } while (in.take(','));
                    if (!in.take(']'))
                        return false;
                }
                // [1700000000.5,"42"] is usable; [1700000000.5,42] or a third entry is valid JSON
                // but no sample.
                valueUsable = count == 2 && time && text;
            } else if (!in.skip())
                return false;
        } while (in.take(','));
        if (!in.take('}'))
            return false;
    }
    if (!in.atEnd())
        return false;
    if (!valueUsable)
        return true;

    // By name, the last of a name given twice.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The stable sort keeps equal names in the order given, so overwriting the last entry leaves
    // the later value.
    QList<std::pair<QByteArray, QByteArray>> unique;
    for (auto& label : labels) {
        if (!unique.isEmpty() && unique.last().first == label.first)
            unique.last() = std::move(label);
        else
            unique.append(std::move(label));
    }
    // Series picked by the selector have labels; the element without them is the max() that
    // instantQueryFor() asks for.
    if (unique.isEmpty() || !metricObject) {
        // The scrape's time. The first figure is only when the query ran.
        bool ok = false;
        const double time = figure.toDouble(&ok);
        if (ok && std::isfinite(time) && (!answer.newestSample || time > *answer.newestSample))
            answer.newestSample = time;
        return true;
    }
    QByteArray name;
    for (const auto& [key, value] : unique) {
        if (key == "__name__")
            name = value;
    }
    // The figure goes into a line of its own: it must be one word.
    if (!isMetricNameBytes(name) || figure.isEmpty() || figure.contains(' ') ||
        figure.contains('\n') || figure.contains('\t') || figure.contains('\r'))
        return true;
    // Written only after all the tests, so a refused sample leaves no part of a line behind.
    QByteArray& line = answer.text;
    line += name + '{';
    for (const auto& [key, value] : unique) {
        if (key == "__name__" || !isMetricNameBytes(key) || key.contains(':'))
            continue;
        line += key + "=\"";
        for (const char c : value) {
            if (c == '\\' || c == '"') {
                line += '\\';
                line += c;
            } else if (c == '\n')
                line += "\\n";
            else
                line += c;
        }
        line += "\",";
    }
    line += "} " + figure + '\n';
    return true;
}

} // namespace

// Elements are returned as views into json where the scan found the array, so json has to outlive
// the list. Nothing is returned unless the answer is a success of the wanted resultType.
std::optional<QList<QByteArray>> PrometheusQuery::resultObjects(QByteArrayView json,
                                                                QLatin1String resultType)
{
    const std::optional<ResultArray> result = findResult(json);
    if (!result)
        return std::nullopt;
    // The answer without its result, read whole.
    const bool found = result->open >= 0 && result->close > result->open;
    // Joined at the brackets, the two ends make a document with an empty result, such as
    // {"data":{"result":[]}}.
    const QByteArray envelope = found ? json.first(result->open + 1).toByteArray() +
                                            json.sliced(result->close).toByteArray()
                                      : json.toByteArray();
    // Also refuses a large answer whose array wasn't found, which would otherwise be read whole.
    if (envelope.size() > maximumEnvelope)
        return std::nullopt;
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(envelope, &error).object();
    if (error.error != QJsonParseError::NoError ||
        root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    const QJsonObject data = root.value(QLatin1String("data")).toObject();
    if (data.value(QLatin1String("resultType")).toString() != resultType)
        return std::nullopt;
    QList<QByteArray> objects;
    if (!found) {
        // A small answer whose result the scan did not place (its keys
        // escaped): the document's own.
        for (const QJsonValue& item : data.value(QLatin1String("result")).toArray()) {
            if (item.isObject())
                objects.append(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact));
        }
        return objects;
    }
    objects.reserve(result->objects.size());
    for (const auto& [from, to] : result->objects)
        objects.append(QByteArray::fromRawData(json.data() + from, to - from));
    return objects;
}

// One element that isn't JSON refuses the whole answer, while an element that merely isn't a
// sample is passed over. An empty result gives an Answer with nothing added.
std::optional<PrometheusQuery::Answer> PrometheusQuery::parseVector(QByteArrayView json)
{
    const std::optional<QList<QByteArray>> samples = resultObjects(json, QLatin1String("vector"));
    if (!samples)
        return std::nullopt;
    Answer answer;
    for (const QByteArray& sample : *samples) {
        if (!takeSample(sample, answer))
            return std::nullopt;
    }
    return answer;
}
