// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetRefresh.h"
#include "FleetService.h"
#include "SaidOnce.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class MetricsFetcher;

// The fleet service over HTTP: a refresh's requests (FleetQuery) go at
// once, each on a MetricsFetcher of its own; when the last has ended, the
// targets are asked as well if an instance went down, and the rows are
// read (FleetRefresh). The next refresh starts one scrape interval after
// this one did, or when this one ends if it took longer. When the fleet
// is opened the targets come first, for the scrape interval that the
// history's range query steps by.
class RemoteFleetService : public FleetService
{
    Q_OBJECT

public:
    explicit RemoteFleetService(QObject* parent = nullptr);
    ~RemoteFleetService() override;

    void watch(const QUrl& server) override;
    QUrl server() const override { return m_server; }
    const FleetReading& reading() const override { return m_refresh.reading(); }

private:
    enum class Ask
    {
        Figure,
        Alerts,
        Targets,
        History
    };
    // Opening: the targets asked; First: the refresh that asks the history
    // in place of the processors' figure.
    enum class Phase
    {
        Opening,
        First,
        Refreshing
    };
    void open();
    // Starts a refresh; one that follows the opening counts its requests
    // with the opening's.
    void refresh(bool continuing);
    void ask(const QUrl& url, Ask what, FleetQuery::Figure figure = FleetQuery::Figure::Cpu);
    void ended();
    void finish();
    void drop();

    QUrl m_server;
    FleetRefresh m_refresh;
    FleetRefresh::Replies m_replies;
    QList<QPointer<MetricsFetcher>> m_inFlight;
    QString m_problem;
    double m_at = 0.0;
    int m_requests = 0;
    Phase m_phase = Phase::Opening;
    bool m_askedTargets = false;
    bool m_due = false;
    QTimer m_next;
    // The server's trouble, said once on stderr while it lasts.
    SaidOnce m_said;
};
