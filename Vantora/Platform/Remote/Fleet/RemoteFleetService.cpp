// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteFleetService.h"

#include "LogCategories.h"
#include "MetricsFetcher.h"

#include <QDateTime>

#include <chrono>
#include <utility>

namespace {

// A refresh's answers are larger than one machine's: give a fleet of
// thousands time to be read out.
constexpr std::chrono::milliseconds requestTimeout{5000};

double now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

std::unique_ptr<FleetService> FleetService::create()
{
    return std::make_unique<RemoteFleetService>();
}

RemoteFleetService::RemoteFleetService(QObject* parent)
    : FleetService(parent), m_said(vantoraPlatformRemote())
{
    m_next.setSingleShot(true);
    // A timeout during a refresh only leaves a mark, which finish() turns into the next refresh,
    // so that two never share m_replies.
    connect(&m_next, &QTimer::timeout, this, [this] {
        if (m_inFlight.isEmpty())
            refresh(false);
        else
            m_due = true;
    });
}

RemoteFleetService::~RemoteFleetService()
{
    drop();
}

void RemoteFleetService::drop()
{
    m_next.stop();
    for (const QPointer<MetricsFetcher>& fetcher : std::as_const(m_inFlight))
        if (fetcher) {
            // deleteLater() lets the fetcher live until the event loop runs again; still
            // connected, it could put the old server's answer into m_replies.
            fetcher->disconnect(this);
            fetcher->deleteLater();
        }
    m_inFlight.clear();
    m_replies = {};
    m_due = false;
}

// An empty URL ends the watching: the requests and the timer are stopped, and listeners are told
// of an empty reading.
void RemoteFleetService::watch(const QUrl& server)
{
    drop();
    m_server = server;
    m_refresh = FleetRefresh();
    m_phase = Phase::Opening;
    emit readingChanged();
    if (!server.isEmpty())
        open();
}

// Asks for the targets alone, since the range query needs their scrape interval. Marking them as
// asked keeps ended() from asking again in the refresh that goes on from here.
void RemoteFleetService::open()
{
    m_at = now();
    m_requests = 0;
    m_problem.clear();
    m_askedTargets = true;
    ask(FleetQuery::targetsUrl(m_server), Ask::Targets);
}

void RemoteFleetService::refresh(bool continuing)
{
    m_due = false;
    // Started before the requests, so that the pace runs from one start to the next and not from
    // the last answer: 15.0 seconds give 15000 ms.
    m_next.start(std::chrono::milliseconds(static_cast<qint64>(m_refresh.interval() * 1000.0)));
    if (m_phase == Phase::Opening) {
        open();
        return;
    }
    // A refresh that goes on from open() keeps its time, its count of requests and its mark that
    // the targets were asked.
    if (!continuing) {
        m_at = now();
        m_requests = 0;
        m_problem.clear();
        m_askedTargets = false;
    }
    const double interval = m_refresh.interval();
    using Figure = FleetQuery::Figure;
    for (const Figure figure : {Figure::Cpu, Figure::Memory, Figure::Disk, Figure::Network,
                                Figure::Pressure, Figure::Up}) {
        if (figure == Figure::Cpu && m_phase == Phase::First)
            ask(FleetQuery::historyUrl(m_server, interval, m_at), Ask::History);
        else
            ask(FleetQuery::instantUrl(m_server, figure, interval, m_at), Ask::Figure, figure);
    }
    ask(FleetQuery::alertsUrl(m_server), Ask::Alerts);
}
void RemoteFleetService::ask(const QUrl& url, Ask what, FleetQuery::Figure figure)
{
    auto* fetcher = new MetricsFetcher(url, this);
    fetcher->setTimeout(requestTimeout);
    fetcher->setMaximumBytes(FleetQuery::maximumReplyBytes);
    m_inFlight.append(fetcher);
    ++m_requests;
    connect(fetcher, &MetricsFetcher::fetched, this,
            [this, fetcher, what, figure](const QByteArray& body) {
                switch (what) {
                case Ask::Figure:
                    m_replies[figure] = body;
                    break;
                case Ask::Alerts:
                    m_replies.alerts = body;
                    break;
                case Ask::Targets:
                    m_replies.targets = body;
                    break;
                case Ask::History:
                    m_replies.history = body;
                    break;
                }
                // The fetcher must leave the list before ended() looks whether it is empty, and
                // cannot be deleted outright inside its own signal.
                m_inFlight.removeAll(fetcher);
                fetcher->deleteLater();
                ended();
            });
    connect(fetcher, &MetricsFetcher::failed, this, [this, fetcher](const QString& problem) {
        // The first failure gives the text; the failed request leaves its reply empty and the
        // others go on.
        if (m_problem.isEmpty())
            m_problem = problem;
        m_inFlight.removeAll(fetcher);
        fetcher->deleteLater();
        ended();
    });
    fetcher->fetch();
}

// Runs after each request but acts only when none is left. One refresh can get there several
// times: after the targets on opening, after the figures, and after targets asked for an instance
// that went down.
void RemoteFleetService::ended()
{
    if (!m_inFlight.isEmpty())
        return;
    if (m_phase == Phase::Opening) {
        // Without targets the phase stays Opening, so the next refresh opens again. An answer that
        // cannot be read still goes on, with the default interval.
        if (!m_replies.targets) {
            finish();
            return;
        }
        // The targets give the scrape interval that the history steps by.
        m_refresh.take(std::exchange(m_replies, {}), m_at);
        m_phase = Phase::First;
        refresh(true);
        return;
    }
    if (!m_askedTargets && m_replies[FleetQuery::Figure::Up] &&
        m_refresh.wantsTargets(*m_replies[FleetQuery::Figure::Up])) {
        m_askedTargets = true;
        ask(FleetQuery::targetsUrl(m_server), Ask::Targets);
        return;
    }
    finish();
}

void RemoteFleetService::finish()
{
    // Looked at before the exchange empties m_replies. When neither the history nor `up` came, the
    // phase stays First and the range query is made again.
    const bool read = m_replies.history || m_replies[FleetQuery::Figure::Up];
    m_refresh.take(std::exchange(m_replies, {}), m_at);
    if (m_phase == Phase::First && read)
        m_phase = Phase::Refreshing;
    FleetReading& reading = m_refresh.reading();
    reading.requests = m_requests;
    reading.problem = m_problem.isEmpty()
                          ? QString()
                          : QStringLiteral("The Prometheus server at %1 does not answer: %2")
                                .arg(m_server.authority(), m_problem);
    const QString kind = QStringLiteral("fleet ") + m_server.toString();
    if (reading.problem.isEmpty())
        m_said.recover(kind);
    else
        m_said.fail(kind, QStringLiteral("Vantora: ") + reading.problem);
    // The timer is idle when the opening that watch() began has failed, or when it ran out during
    // the refresh.
    if (!m_next.isActive())
        m_next.start(std::chrono::milliseconds(static_cast<qint64>(m_refresh.interval() * 1000.0)));
    emit readingChanged();
    // A listener that calls watch() from the signal above clears m_due through drop(), so nothing
    // extra starts here.
    if (m_due)
        refresh(false);
}
