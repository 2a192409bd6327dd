// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundQueue.h"
#include "MainQueue.h"
#include "MetricsFetcher.h"
#include "PastReading.h"
#include "PrometheusRange.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Reads one machine's recent past from a Prometheus server's store at once:
// the times of its scrapes, then the ranges that PrometheusRange plans from
// them, one request at a time on the thread it lives on, never blocking it:
// the range answers (tens of milliseconds to read for a machine of many
// processors) are read on a thread of its own.
// It ends in finished(), once and never inside start(), with the readings
// oldest first, or with none when a request failed (said in one line of
// diagnostics): part of the past would draw its missing stretch as quiet.
class PrometheusBackfill : public QObject
{
    Q_OBJECT

public:
    PrometheusBackfill(QUrl server, QString instance, QObject* parent = nullptr);

    // The Authorization header of every request (MetricsFetcher's), or
    // empty for none; never logged.
    void setAuthorization(const QByteArray& value) { m_authorization = value; }
    // The CA file of every request (MetricsFetcher's), or empty.
    void setCaFile(const QString& path) { m_caFile = path; }
    void start();

    const QList<PastReading>& readings() const { return m_readings; }
    // When the newest of them was scraped, in seconds since the epoch.
    std::optional<double> newestScrape() const { return m_newest; }
    // The seconds between the server's scrapes of the machine; 0 when it
    // has not scraped it twice in the last ten minutes.
    double scrapeInterval() const { return m_interval; }
    // What went wrong; empty when nothing did.
    const QString& problem() const { return m_problem; }

signals:
    void finished();

private:
    void ask(const QUrl& url, void (PrometheusBackfill::*answered)(const QByteArray&));
    void scrapesCame(const QByteArray& body);
    void rangeCame(const QByteArray& body);
    void rangeRead(const std::optional<QList<PrometheusRange::Step>>& steps);
    void askNextRange();
    void fail(const QString& problem);
    void finish();

    QUrl m_server;
    QString m_instance;
    QByteArray m_authorization;
    MetricsFetcher* m_fetcher = nullptr;
    QString m_caFile;
    QList<PrometheusRange::Range> m_ranges;
    qsizetype m_asked = 0;
    QList<PrometheusRange::Step> m_steps;
    QList<PastReading> m_readings;
    std::optional<double> m_newest;
    double m_interval = 0.0;
    QString m_problem;
    // Ahead of the background queue, which posts to it: destroyed after it.
    MainQueue m_mainQueue{this};
    // Last: destroyed first, waiting for a reading under way.
    BackgroundQueue m_background;
};
