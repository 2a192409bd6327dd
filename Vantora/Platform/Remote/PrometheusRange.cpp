// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusRange.h"

#include "PrometheusQuery.h"
#include "PrometheusTextParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// The intervals of the longer spans, narrowest first.
constexpr std::array<double, 3> spanWidths{10.0, 60.0, 360.0};

QString seconds(double t)
{
    return QString::number(t, 'f', 3);
}

QUrl withQuery(QUrl url, const QList<std::pair<QString, QString>>& items)
{
    QString query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += u'&';
        query += name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// The series of a matrix answer with status "success", each its own bytes,
// or nothing.
std::optional<QList<QByteArray>> matrixOf(QByteArrayView json)
{
    return PrometheusQuery::resultObjects(json, QLatin1String("matrix"));
}

// One series, read as a document of its own; nothing when it is no JSON.
std::optional<QJsonObject> seriesOf(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.object();
}

// The most steps a range answer may have: those asked for, twice over for
// a server whose steps fall between the ones asked for.
constexpr std::size_t maximumSteps = 2 * (PrometheusRange::stepsPerRange + 1);

// The most text a range answer's steps may make: each step writes every
// series's name and labels again, 31 times for a range. A host of 1,024
// processors makes some 22 MB; a server's answer of 16 MiB of long-named
// series would make hundreds.
constexpr qsizetype maximumTextBytes = 32 * 1024 * 1024;

// A time from an answer: a JSON number, or a number in a string, finite.
std::optional<double> timeOf(const QJsonValue& value)
{
    double t = 0.0;
    if (value.isDouble()) {
        t = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        t = value.toString().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return std::isfinite(t) ? std::optional<double>(t) : std::nullopt;
}

// A sample's figure as PrometheusQuery::sampleLine() takes it: a string of
// one word.
std::optional<QByteArray> oneWord(const QJsonValue& figure)
{
    if (!figure.isString())
        return std::nullopt;
    const QString text = figure.toString();
    if (text.isEmpty() || text.contains(u' ') || text.contains(u'\n') || text.contains(u'\t') ||
        text.contains(u'\r'))
        return std::nullopt;
    return text.toUtf8();
}

} // namespace

QUrl PrometheusRange::scrapesUrl(const QUrl& server, const QString& instance)
{
    // The instant query's address, asked another question.
    return withQuery(PrometheusQuery::instantQueryUrl(server, instance),
                     {{QStringLiteral("query"), QStringLiteral("node_uname_info{instance=%1}[10m]")
                                                    .arg(PrometheusQuery::quoted(instance))}});
}

std::optional<QList<double>> PrometheusRange::parseScrapeTimes(QByteArrayView json)
{
    const std::optional<QList<QByteArray>> matrix = matrixOf(json);
    if (!matrix)
        return std::nullopt;
    QList<double> times;
    for (const QByteArray& bytes : *matrix) {
        const std::optional<QJsonObject> series = seriesOf(bytes);
        if (!series)
            return std::nullopt;
        for (const QJsonValue& pair : series->value(QLatin1String("values")).toArray()) {
            const QJsonArray sample = pair.toArray();
            if (sample.size() == 2 && sample[0].isDouble())
                if (const std::optional<double> t = timeOf(sample[0]))
                    times.append(*t);
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

double PrometheusRange::intervalOf(const QList<double>& times)
{
    if (times.size() < 2)
        return 0.0;
    QList<double> gaps;
    gaps.reserve(times.size() - 1);
    for (qsizetype i = 1; i < times.size(); ++i)
        gaps.append(times[i] - times[i - 1]);
    const auto middle = gaps.begin() + gaps.size() / 2;
    std::nth_element(gaps.begin(), middle, gaps.end());
    return *middle;
}

QList<PrometheusRange::Range> PrometheusRange::plan(double newestScrape, double interval)
{
    QList<Range> ranges;
    if (!std::isfinite(newestScrape) || !std::isfinite(interval) || interval <= 0.0)
        return ranges;
    // The 30 bars, and one scrape before them to take their differences
    // from.
    const double end = newestScrape + interval / 2.0;
    ranges.prepend({end - stepsPerRange * interval, end, interval});
    for (const double width : spanWidths) {
        if (width <= interval)
            continue;
        const double before = ranges.first().start;
        ranges.prepend({before - stepsPerRange * width, before, width});
    }
    return ranges;
}

QUrl PrometheusRange::rangeUrl(const QUrl& server, const QString& instance, const Range& range)
{
    QUrl url = PrometheusQuery::instantQueryUrl(server, instance);
    url.setPath(url.path() + QStringLiteral("_range"));
    // The instant query's: the figures, and the series without labels of
    // the time of the scrape that each step saw.
    return withQuery(url, {{QStringLiteral("query"), PrometheusQuery::instantQueryFor(instance)},
                           {QStringLiteral("start"), seconds(range.start)},
                           {QStringLiteral("end"), seconds(range.end)},
                           {QStringLiteral("step"), seconds(range.step)}});
}

std::optional<QList<PrometheusRange::Step>> PrometheusRange::parseMatrix(QByteArrayView json)
{
    const std::optional<QList<QByteArray>> matrix = matrixOf(json);
    if (!matrix)
        return std::nullopt;
    // Each step's exposition text, and the scrape it saw, by its time.
    std::map<double, QByteArray> texts;
    qsizetype textBytes = 0;
    std::map<double, double> scrapes;
    bool scrapesRead = false;
    for (const QByteArray& bytes : *matrix) {
        const std::optional<QJsonObject> read = seriesOf(bytes);
        if (!read)
            return std::nullopt;
        const QJsonObject& series = *read;
        const QJsonObject metric = series.value(QLatin1String("metric")).toObject();
        const QJsonArray values = series.value(QLatin1String("values")).toArray();
        const bool nameless = !metric.contains(QLatin1String("__name__"));
        // Only one series of scrape times: a second (the instance under
        // another job) would be another scrape's.
        if (nameless && scrapesRead)
            continue;
        scrapesRead = scrapesRead || nameless;
        // The series's name and labels, written once: every line of it
        // starts so, and only its figure changes.
        QByteArray prefix;
        if (!nameless) {
            const std::optional<QByteArray> line =
                PrometheusQuery::sampleLine(metric, QJsonValue(QStringLiteral("0")));
            if (!line)
                continue;
            prefix = line->chopped(2);
        }
        for (const QJsonValue& pair : values) {
            const QJsonArray sample = pair.toArray();
            if (sample.size() != 2 || !sample[0].isDouble())
                continue;
            const std::optional<double> at = timeOf(sample[0]);
            if (!at)
                continue;
            // A range has as many steps as were asked for: an answer of
            // more, each its own reading to make, is no range of them.
            if (!texts.contains(*at) && !scrapes.contains(*at) &&
                std::max(texts.size(), scrapes.size()) >= maximumSteps)
                return std::nullopt;
            if (nameless) {
                if (!sample[1].isString())
                    continue;
                if (const std::optional<double> scraped = timeOf(sample[1]))
                    scrapes.emplace(*at, *scraped);
            } else if (const std::optional<QByteArray> figure = oneWord(sample[1])) {
                textBytes += prefix.size() + figure->size() + 1;
                if (textBytes > maximumTextBytes)
                    return std::nullopt;
                QByteArray& text = texts[*at];
                text += prefix;
                text += *figure;
                text += '\n';
            }
        }
    }
    QList<Step> steps;
    for (const auto& [at, scraped] : scrapes) {
        if (!steps.isEmpty() && scraped <= steps.last().scrapedAt)
            continue;
        const auto text = texts.find(at);
        if (text == texts.end())
            continue;
        NodeReading reading = PrometheusTextParser::parse(text->second);
        if (!reading.fromNodeExporter || !reading.problem.isEmpty())
            continue;
        steps.append({scraped, true, std::move(reading)});
    }
    return steps;
}

void PrometheusRange::append(QList<Step>& into, const QList<Step>& range, double step)
{
    for (const Step& s : range) {
        if (!into.isEmpty() && s.scrapedAt <= into.last().scrapedAt)
            continue;
        Step kept = s;
        kept.continues = into.isEmpty() || s.scrapedAt - into.last().scrapedAt <= 2.5 * step;
        into.append(std::move(kept));
    }
}
