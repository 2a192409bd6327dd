// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrometheusBackfill.h"

#include "Diagnostic.h"
#include "LogCategories.h"
#include "RemoteParts.h"

#include <chrono>

// Fetches a machine's stored past in steps that each start the next: start() asks for scrape
// times, scrapesCame() plans ranges from them, and askNextRange() asks for one range after another
// until the plan is used up. Each range is parsed on the background queue and handed back through
// the main queue to rangeRead(), so the steps are gathered on the object's own thread. Success and
// failure both end in finish(), which turns the gathered steps into readings and emits finished().
PrometheusBackfill::PrometheusBackfill(QUrl server, QString instance, QObject* parent)
    : QObject(parent), m_server(std::move(server)), m_instance(std::move(instance))
{}

// The authorization and CA file have to be set before this, as ask() hands them to each fetcher it
// makes.
void PrometheusBackfill::start()
{
    ask(PrometheusRange::scrapesUrl(m_server, m_instance), &PrometheusBackfill::scrapesCame);
}

void PrometheusBackfill::ask(const QUrl& url,
                             void (PrometheusBackfill::*answered)(const QByteArray&))
{
    // ask() may run inside a signal of this very fetcher, by way of scrapesCame(), so it can't be
    // deleted at once.
    if (m_fetcher)
        m_fetcher->deleteLater();
    m_fetcher = new MetricsFetcher(url, this);
    m_fetcher->setAuthorization(m_authorization);
    m_fetcher->setCaFile(m_caFile);
    connect(m_fetcher, &MetricsFetcher::fetched, this, answered);
    connect(m_fetcher, &MetricsFetcher::failed, this, &PrometheusBackfill::fail);
    m_fetcher->fetch();
}

void PrometheusBackfill::scrapesCame(const QByteArray& body)
{
    const std::optional<QList<double>> times = PrometheusRange::parseScrapeTimes(body);
    if (!times) {
        fail(QStringLiteral("not a Prometheus server's answer"));
        return;
    }
    m_interval = PrometheusRange::intervalOf(*times);
    // Scraped once or never lately: no past to show.
    if (m_interval <= 0.0) {
        finish();
        return;
    }
    m_ranges = PrometheusRange::plan(times->last(), m_interval);
    askNextRange();
}

void PrometheusBackfill::askNextRange()
{
    // An empty plan ends here too, with no range asked for.
    if (m_asked == m_ranges.size()) {
        finish();
        return;
    }
    ask(PrometheusRange::rangeUrl(m_server, m_instance, m_ranges[m_asked]),
        &PrometheusBackfill::rangeCame);
}

void PrometheusBackfill::rangeCame(const QByteArray& body)
{
    m_background.post([this, body] {
        std::optional<QList<PrometheusRange::Step>> steps = PrometheusRange::parseMatrix(body);
        m_mainQueue.post([this, steps = std::move(steps)] { rangeRead(steps); });
    });
}

void PrometheusBackfill::rangeRead(const std::optional<QList<PrometheusRange::Step>>& steps)
{
    if (!steps) {
        fail(QStringLiteral("not a Prometheus server's answer"));
        return;
    }
    // m_asked still names the range this answer belongs to, so its step is used before the count
    // moves on.
    PrometheusRange::append(m_steps, *steps, m_ranges[m_asked].step);
    ++m_asked;
    askNextRange();
}

void PrometheusBackfill::fail(const QString& problem)
{
    m_problem = problem;
    // With no steps left, finish() makes no readings.
    m_steps.clear();
    // Once: the backfill ends here.
    Diagnostic::say(vantoraPlatformRemote(),
                    QStringLiteral("Vantora: %1: no past figures from the server: %2")
                        .arg(m_instance, problem));
    finish();
}

void PrometheusBackfill::finish()
{
    m_readings.reserve(m_steps.size());
    for (const PrometheusRange::Step& step : std::as_const(m_steps)) {
        PastReading r;
        // A fraction finer than the clock's tick is cut off.
        r.takenAt = Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
            std::chrono::duration<double>(step.scrapedAt)));
        r.continues = step.continues;
        r.processors = step.reading.processors;
        r.memory = step.reading.memory;
        r.rootFileSystem = step.reading.rootFileSystem;
        r.network = step.reading.network;
        for (const RemotePart* part : RemoteParts::all())
            part->fillPast(step.reading, r);
        m_readings.append(std::move(r));
    }
    if (!m_steps.isEmpty())
        m_newest = m_steps.last().scrapedAt;
    m_steps.clear();
    // Never inside start(): the fetcher's signals come from the event loop,
    // and so does this.
    emit finished();
}
