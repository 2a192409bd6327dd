// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FleetQuery.h"

#include "PrometheusQuery.h"
#include "PrometheusTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Builds the URLs that ask a Prometheus server for one figure of its whole fleet at a time, and
// turns the answers into tables keyed by the instance label. promql() writes the query that
// instantUrl() and historyUrl() send, and the parse methods read the answers. They give nothing
// when an answer as a whole is unusable, skip single entries without an instance, and admit no new
// instance beyond maximumInstances. historyUrl() and parseHistory() have to be given the same end
// and step, since the bars are placed by time.
QString seconds(double t)
{
    return QString::number(t, 'f', 3);
}

// A window that holds an instance's last two scrapes however they jitter,
// in whole seconds.
QString window(double interval)
{
    // irate() needs two samples inside its window, hence three intervals: 15 s gives "45s", and
    // 0.5 s gives 1.5, rounded up to "2s". An interval of zero or less falls back on the default.
    const double width = std::ceil(3.0 * (interval > 0.0 ? interval : FleetQuery::defaultInterval));
    return QString::number(static_cast<qint64>(std::max(width, 1.0))) + u's';
}

QUrl apiUrl(const QUrl& server, const QString& tail,
            const QList<std::pair<QString, QString>>& items)
{
    QUrl url = server;
    QString path = url.path();
    // A server kept under "/prom/" then gives "/prom/api/v1/query", without a double slash.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + tail);
    QString query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += u'&';
        // Only the values are encoded, so the names have to be plain. The encoding matters for
        // PromQL: a bare "+" in a query is read as a space, and the disk query holds one.
        query += name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    // A null string leaves no "?" at the end of the URL, which is the case of alertsUrl() with its
    // empty list.
    url.setQuery(query.isEmpty() ? QString() : query, QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

std::optional<double> numberOf(const QJsonValue& value)
{
    // Prometheus sends sample values as JSON strings, which lets it send NaN and infinities as
    // well. Those come out as no figure, and so does a bare JSON number.
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double figure = value.toString().toDouble(&ok);
    if (!ok || !std::isfinite(figure))
        return std::nullopt;
    return figure;
}

// The series of an answer of that type, each read as an object; nothing
// when the answer is not a successful one or a series is no JSON.
std::optional<QList<QJsonObject>> seriesOf(QByteArrayView json, QLatin1String type)
{
    const std::optional<QList<QByteArray>> results = PrometheusQuery::resultObjects(json, type);
    if (!results)
        return std::nullopt;
    QList<QJsonObject> series;
    series.reserve(std::min<qsizetype>(results->size(), FleetQuery::maximumInstances * 2));
    for (const QByteArray& bytes : *results) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        series.append(document.object());
    }
    return series;
}

QString instanceOf(const QJsonObject& series)
{
    return series.value(QLatin1String("metric"))
        .toObject()
        .value(QLatin1String("instance"))
        .toString();
}

std::optional<double> sampleOf(const QJsonObject& series)
{
    const QJsonArray value = series.value(QLatin1String("value")).toArray();
    // An instant sample is a pair of time and value; the time is not used.
    if (value.size() != 2)
        return std::nullopt;
    return numberOf(value[1]);
}

// One series of a vector answer: its instance and direction labels (empty
// when it has none) and its figure.
struct VectorSample
{
    QString instance;
    QString direction;
    std::optional<double> figure;
};

// Reads a series straight from its bytes when it has the plain shape that
// Prometheus writes, {"metric":{"k":"v",...},"value":[1799094834.5,"0.25"]}
// with no space, escape or other than ASCII; nothing for any other, which
// is then read as a document. A refresh of a large fleet reads thousands of
// such series, and a document of each allocates a tree of its values.
class PlainSeries
{
public:
    // Keeps a view only, so the bytes have to outlive this object.
    explicit PlainSeries(QByteArrayView bytes) : m_bytes(bytes) {}

    std::optional<VectorSample> read()
    {
        VectorSample out;
        // Whether each label was met, kept apart from its text because a label that is there may
        // be empty.
        bool instance = false, direction = false;
        if (!take("{\"metric\":{"))
            return std::nullopt;
        // An empty metric object closes at once. Otherwise pairs are read for as long as a comma
        // follows one.
        if (!take('}')) {
            do {
                const std::optional<QByteArrayView> key = string();
                if (!key || !take(':'))
                    return std::nullopt;
                const std::optional<QByteArrayView> value = string();
                if (!value)
                    return std::nullopt;
                // A label twice is left to the document's reading.
                if (*key == "instance") {
                    if (std::exchange(instance, true))
                        return std::nullopt;
                    out.instance = QString::fromLatin1(*value);
                } else if (*key == "direction") {
                    if (std::exchange(direction, true))
                        return std::nullopt;
                    out.direction = QString::fromLatin1(*value);
                }
            } while (take(','));
            if (!take('}'))
                return std::nullopt;
        }
        if (!take(",\"value\":[") || !time() || !take(','))
            return std::nullopt;
        const std::optional<QByteArrayView> figure = string();
        // The input has to be used up to its last byte; anything left over sends the series to the
        // document's reading.
        if (!figure || !take("]}") || m_at != m_bytes.size())
            return std::nullopt;
        // Digits, letters, points and signs only: as numberOf() reads it.
        for (const char c : *figure) {
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'))
                return std::nullopt;
        }
        bool ok = false;
        const double value = figure->toDouble(&ok);
        // "NaN" and "+Inf" pass the character test but leave the figure empty, as numberOf() does.
        // The series still counts as read, and the parse methods drop it later.
        if (ok && std::isfinite(value))
            out.figure = value;
        return out;
    }

private:
    // A mismatch leaves the position where it was, so read() can try for an optional character and
    // go on.
    bool take(char c)
    {
        if (m_at >= m_bytes.size() || m_bytes[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    bool take(QByteArrayView text)
    {
        // sliced() needs a position within the bytes. That holds because m_at moves only over
        // bytes that were there, so it is at most their size.
        if (!m_bytes.sliced(m_at).startsWith(text))
            return false;
        m_at += text.size();
        return true;
    }
    // A string of printable ASCII without an escape, its bytes.
    std::optional<QByteArrayView> string()
    {
        if (!take('"'))
            return std::nullopt;
        const qsizetype start = m_at;
        for (; m_at < m_bytes.size(); ++m_at) {
            const auto c = static_cast<unsigned char>(m_bytes[m_at]);
            // The length is taken while m_at is on the closing quote, and the increment then steps
            // past it. For "ab" with its opening quote at 0, start is 1, m_at is 3, the length is
            // 2 and m_at ends at 4.
            if (c == '"')
                return m_bytes.sliced(start, m_at++ - start);
            // Refusing bytes outside ASCII is what makes fromLatin1() right for the labels, since
            // the JSON is UTF-8.
            if (c == '\\' || c < 0x20 || c >= 0x7f)
                return std::nullopt;
        }
        return std::nullopt;
    }
    // A time as Prometheus writes it: digits, and a point with more.
    bool time()
    {
        const qsizetype start = m_at;
        while (m_at < m_bytes.size() && std::isdigit(static_cast<unsigned char>(m_bytes[m_at])))
            ++m_at;
        if (m_at == start)
            return false;
        // Whole digits are enough without a point, but "12." fails. An exponent is left unread, so
        // the comma that read() expects next is not found and the document's reading takes over.
        if (!take('.'))
            return true;
        const qsizetype fraction = m_at;
        while (m_at < m_bytes.size() && std::isdigit(static_cast<unsigned char>(m_bytes[m_at])))
            ++m_at;
        return m_at > fraction;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// The series of a vector answer, each read from its bytes when plain, else
// from a document; nothing when the answer is not a successful vector or a
// series is no JSON.
std::optional<QList<VectorSample>> samplesOf(QByteArrayView json)
{
    const std::optional<QList<QByteArray>> results =
        PrometheusQuery::resultObjects(json, QLatin1String("vector"));
    if (!results)
        return std::nullopt;
    QList<VectorSample> samples;
    // Twice the instances suits a traffic answer, with an rx and a tx series for each. The cap
    // bounds only the memory set aside beforehand; the list can grow past it.
    samples.reserve(std::min<qsizetype>(results->size(), FleetQuery::maximumInstances * 2));
    for (const QByteArray& bytes : *results) {
        if (std::optional<VectorSample> plain = PlainSeries(bytes).read()) {
            samples.append(*std::move(plain));
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        // One unreadable series voids the whole answer, so a caller never gets a table that
        // silently lacks it.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        const QJsonObject series = document.object();
        samples.append({instanceOf(series),
                        series.value(QLatin1String("metric"))
                            .toObject()
                            .value(QLatin1String("direction"))
                            .toString(),
                        sampleOf(series)});
    }
    return samples;
}

// Adds up pairs of number and unit in seconds: "1m30s" is 1 × 60 + 30 × 1 = 90, and "500ms" is
// 0.5. Text it cannot read to the end, such as "1.5s" or "1d", gives 0, which parseTargets() takes
// as no interval.
double parseDuration(const QString& text)
{
    // Prometheus' durations as its targets give them: "15s", "1m", "1m30s",
    // "500ms".
    double total = 0.0;
    qsizetype i = 0;
    bool any = false;
    while (i < text.size()) {
        qsizetype j = i;
        while (j < text.size() && text[j].isDigit())
            ++j;
        if (j == i)
            return 0.0;
        const double n = text.mid(i, j - i).toDouble();
        // The letters are taken together before they are compared, so the "m" of "ms" is not read
        // as minutes.
        qsizetype k = j;
        while (k < text.size() && text[k].isLetter())
            ++k;
        const QString unit = text.mid(j, k - j);
        const double scale = unit == QLatin1String("ms")  ? 0.001
                             : unit == QLatin1String("s") ? 1.0
                             : unit == QLatin1String("m") ? 60.0
                             : unit == QLatin1String("h") ? 3600.0
                                                          : -1.0;
        if (scale < 0.0)
            return 0.0;
        total += n * scale;
        any = true;
        i = k;
    }
    return any ? total : 0.0;
}

} // namespace

// Cpu, Memory, Disk and Pressure come back as one series for an instance and Network as two, told
// apart by direction. Up keeps a series for each target, which parseUp() merges.
QString FleetQuery::promql(Figure figure, double interval)
{
    const QString w = window(interval);
    switch (figure) {
    // Idle seconds gained per second, divided by the number of processors, are the idle share: 4
    // processors gaining 3 idle seconds a second are 1 - 3/4 = 0.25 busy. The count takes one mode
    // alone so that each processor counts once.
    case Figure::Cpu:
        // Idle gathers idle and iowait, as the machine's own page counts it.
        return QStringLiteral("1 - sum by (instance) "
                              "(irate(node_cpu_seconds_total{mode=~\"idle|iowait\"}[%1])) / "
                              "count by (instance) (node_cpu_seconds_total{mode=\"idle\"})")
            .arg(w);
    case Figure::Memory:
        return QStringLiteral("max by (instance) "
                              "(1 - node_memory_MemAvailable_bytes / node_memory_MemTotal_bytes)");
    case Figure::Disk:
        // This is used space over used plus available, so blocks reserved for root are left out of
        // the total. Size 100, free 30 and available 25 give 1 - 25 / (100 - 30 + 25), about 0.74.
        return QStringLiteral(
            "max by (instance) (1 - node_filesystem_avail_bytes{mountpoint=\"/\"} / "
            "(node_filesystem_size_bytes{mountpoint=\"/\"} - "
            "node_filesystem_free_bytes{mountpoint=\"/\"} + "
            "node_filesystem_avail_bytes{mountpoint=\"/\"}))");
    case Figure::Network:
        // irate() drops the metric names, so both families would carry the same labels and "or"
        // would leave out the transmit series. The empty source label and pattern match every
        // series, which stamps its direction on each before they are joined.
        return QStringLiteral(
                   "sum by (instance, direction) "
                   "(label_replace(irate(node_network_receive_bytes_total{device!=\"lo\"}[%1]), "
                   "\"direction\", \"rx\", \"\", \"\") or "
                   "label_replace(irate(node_network_transmit_bytes_total{device!=\"lo\"}[%1]), "
                   "\"direction\", \"tx\", \"\", \"\"))")
            .arg(w);
    case Figure::Pressure:
        return QStringLiteral(
                   "max by (instance) (irate(node_pressure_cpu_waiting_seconds_total[%1]))")
            .arg(w);
    // A failed scrape still gives "up" with value 0, while node_uname_info goes missing. Matching
    // on the job and not on the instance keeps a down machine in the answer as long as another
    // target of its job gives that metric.
    case Figure::Up:
        // The jobs that scrape node_exporter, their targets down as well.
        return QStringLiteral("up and on (job) group by (job) (node_uname_info)");
    }
    return {};
}

QUrl FleetQuery::instantUrl(const QUrl& server, Figure figure, double interval, double at)
{
    return apiUrl(server, QStringLiteral("/api/v1/query"),
                  {{QStringLiteral("query"), promql(figure, interval)},
                   {QStringLiteral("time"), seconds(at)}});
}

QUrl FleetQuery::historyUrl(const QUrl& server, double interval, double at)
{
    // parseHistory() refuses a step of zero or less, so a caller without an interval has to pass
    // it defaultInterval, as is done here.
    const double step = interval > 0.0 ? interval : defaultInterval;
    // Both ends of the range are points, so the start lies one step fewer than historyLength back:
    // 20 points at 15 s would start 19 × 15 = 285 s before the end.
    return apiUrl(server, QStringLiteral("/api/v1/query_range"),
                  {{QStringLiteral("query"), promql(Figure::Cpu, step)},
                   {QStringLiteral("start"), seconds(at - (historyLength - 1) * step)},
                   {QStringLiteral("end"), seconds(at)},
                   {QStringLiteral("step"), seconds(step)}});
}

QUrl FleetQuery::alertsUrl(const QUrl& server)
{
    return apiUrl(server, QStringLiteral("/api/v1/alerts"), {});
}

QUrl FleetQuery::targetsUrl(const QUrl& server)
{
    return PrometheusTargets::activeTargetsUrl(server);
}

std::optional<QHash<QString, double>> FleetQuery::parseFigure(QByteArrayView json)
{
    const std::optional<QList<VectorSample>> samples = samplesOf(json);
    if (!samples)
        return std::nullopt;
    QHash<QString, double> figures;
    figures.reserve(samples->size());
    for (const VectorSample& one : *samples) {
        if (one.instance.isEmpty() || !one.figure)
            continue;
        // The test for a known instance comes first, so a full table still takes new figures for
        // the instances it holds.
        if (!figures.contains(one.instance) && figures.size() >= maximumInstances)
            continue;
        // When two series name the same instance, the later one stands.
        figures.insert(one.instance, *one.figure);
    }
    return figures;
}

std::optional<QHash<QString, FleetQuery::Traffic>> FleetQuery::parseTraffic(QByteArrayView json)
{
    const std::optional<QList<VectorSample>> samples = samplesOf(json);
    if (!samples)
        return std::nullopt;
    QHash<QString, Traffic> traffic;
    for (const VectorSample& one : *samples) {
        if (one.instance.isEmpty() || !one.figure)
            continue;
        if (!traffic.contains(one.instance) && traffic.size() >= maximumInstances)
            continue;
        // operator[] makes the entry at its first direction, so an instance with one direction
        // only is kept, its other field at the default. A series with neither direction adds no
        // entry.
        if (one.direction == QLatin1String("rx"))
            traffic[one.instance].download = *one.figure;
        else if (one.direction == QLatin1String("tx"))
            traffic[one.instance].upload = *one.figure;
    }
    return traffic;
}

std::optional<QList<std::pair<QString, FleetQuery::Standing>>>
FleetQuery::parseUp(QByteArrayView json)
{
    const std::optional<QList<QJsonObject>> series = seriesOf(json, QLatin1String("vector"));
    if (!series)
        return std::nullopt;
    QList<std::pair<QString, Standing>> rows;
    // The index of each instance's row. The rows themselves stay a list, which keeps them in the
    // order of the answer.
    QHash<QString, qsizetype> at;
    for (const QJsonObject& one : *series) {
        const QString instance = instanceOf(one);
        const std::optional<double> figure = sampleOf(one);
        if (instance.isEmpty() || !figure)
            continue;
        const bool up = *figure > 0.5;
        if (const auto found = at.constFind(instance); found != at.constEnd()) {
            // An instance scraped by several jobs is one row, up when any of its targets is. Its
            // labels stay those of the first series.
            rows[*found].second.up = rows[*found].second.up || up;
            continue;
        }
        if (rows.size() >= maximumInstances)
            continue;
        Standing standing;
        standing.up = up;
        const QJsonObject metric = one.value(QLatin1String("metric")).toObject();
        // The instance is the row's key already, and __name__ is only the metric's own name.
        for (auto label = metric.begin(); label != metric.end(); ++label)
            if (label.key() != QLatin1String("instance") &&
                label.key() != QLatin1String("__name__"))
                standing.labels.insert(label.key(), label.value().toString());
        // The size before the append is the index that the new row will have, so this has to come
        // first.
        at.insert(instance, rows.size());
        rows.append({instance, std::move(standing)});
    }
    return rows;
}

std::optional<QHash<QString, QList<std::optional<double>>>>
FleetQuery::parseHistory(QByteArrayView json, double end, double step)
{
    if (!std::isfinite(end) || !std::isfinite(step) || step <= 0.0)
        return std::nullopt;
    const std::optional<QList<QJsonObject>> series = seriesOf(json, QLatin1String("matrix"));
    if (!series)
        return std::nullopt;
    QHash<QString, QList<std::optional<double>>> history;
    for (const QJsonObject& one : *series) {
        const QString instance = instanceOf(one);
        if (instance.isEmpty())
            continue;
        if (!history.contains(instance) && history.size() >= maximumInstances)
            continue;
        // The entry is made before any sample is read, so a series without a usable one still
        // gives historyLength empty bars. Several series of one instance fill the same bars.
        QList<std::optional<double>>& bars = history[instance];
        if (bars.isEmpty())
            bars.resize(historyLength);
        for (const QJsonValue& pair : one.value(QLatin1String("values")).toArray()) {
            const QJsonArray sample = pair.toArray();
            if (sample.size() != 2 || !sample[0].isDouble())
                continue;
            const std::optional<double> figure = numberOf(sample[1]);
            if (!figure)
                continue;
            // The step it was asked at, counted back from the end.
            const double back = std::round((end - sample[0].toDouble()) / step);
            // With end 1000 and step 15, a sample at 970 is 2 steps back and goes to
            // bars[historyLength - 3]. The range is tested on the double, before the cast, because
            // casting a value that does not fit an int is undefined; a NaN fails the test too.
            if (!(back >= 0.0 && back < historyLength))
                continue;
            bars[historyLength - 1 - static_cast<int>(back)] = *figure;
        }
    }
    return history;
}

std::optional<FleetQuery::Targets> FleetQuery::parseTargets(QByteArrayView json)
{
    const QJsonObject root = QJsonDocument::fromJson(json.toByteArray()).object();
    if (root.value(QLatin1String("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    // A missing list reads as an empty one, so a successful answer without targets gives an empty
    // result and not nothing.
    const QJsonArray targets = root.value(QLatin1String("data"))
                                   .toObject()
                                   .value(QLatin1String("activeTargets"))
                                   .toArray();
    Targets read;
    // Targets counted by their interval in seconds. The map is ordered, which settles ties below:
    // with two targets at 15 s and two at 60 s, the strict comparison keeps 15.
    std::map<double, int> intervals;
    for (const QJsonValue& value : targets) {
        const QJsonObject target = value.toObject();
        const QString instance = target.value(QLatin1String("labels"))
                                     .toObject()
                                     .value(QLatin1String("instance"))
                                     .toString();
        if (instance.isEmpty())
            continue;
        // Counted before the health test, so the targets that are up have their say in the
        // interval too.
        if (const double interval =
                parseDuration(target.value(QLatin1String("scrapeInterval")).toString());
            interval > 0.0)
            ++intervals[interval];
        if (target.value(QLatin1String("health")).toString() != QLatin1String("down"))
            continue;
        if (!read.errors.contains(instance) && read.errors.size() >= maximumInstances)
            continue;
        // With several targets down under one instance, the last one's error stands.
        read.errors.insert(instance, PrometheusTargets::shortened(
                                         target.value(QLatin1String("lastError")).toString()));
    }
    int most = 0;
    for (const auto& [interval, count] : intervals)
        if (count > most) {
            // Without any readable interval this is never reached, and read.interval keeps its
            // default.
            most = count;
            read.interval = interval;
        }
    return read;
}
