// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FleetRefresh.h"

#include "FleetAlerts.h"

#include <algorithm>
#include <cmath>

namespace {

using Figure = FleetQuery::Figure;

// A figure's answer, read; nothing when it did not come or is no answer.
std::optional<QHash<QString, double>> figureOf(const FleetRefresh::Replies& replies, Figure figure)
{
    if (!replies[figure])
        return std::nullopt;
    return FleetQuery::parseFigure(*replies[figure]);
}

// Absence has two meanings here: without an answer the row keeps the value it had, while an answer
// that lacks the instance clears it.
void setFrom(std::optional<double>& into, const std::optional<QHash<QString, double>>& figures,
             const QString& instance)
{
    if (!figures)
        return;
    const auto found = figures->constFind(instance);
    into = found == figures->constEnd() ? std::nullopt : std::optional<double>(*found);
}

} // namespace

double FleetRefresh::interval() const
{
    return m_interval > 0.0 ? m_interval : FleetQuery::defaultInterval;
}

// Changes nothing; take() reads the same answer again later. A reason counts as known when
// m_errors has the instance as a key, so an instance still down that the targets' answer did not
// name makes the next refresh ask again.
bool FleetRefresh::wantsTargets(const QByteArray& upReply) const
{
    const auto standings = FleetQuery::parseUp(upReply);
    if (!standings)
        return false;
    for (const auto& [instance, standing] : *standings)
        if (!standing.up && !m_errors.contains(instance))
            return true;
    return false;
}

// The order matters: the targets come first, since the history and its steps are reckoned with
// their interval, then `up` settles the rows, and only then are the figures written into them.
void FleetRefresh::take(const Replies& replies, double at)
{
    if (replies.targets)
        if (const auto targets = FleetQuery::parseTargets(*replies.targets)) {
            m_errors = targets->errors;
            // An answer without an interval leaves the last one known.
            if (targets->interval > 0.0)
                m_interval = targets->interval;
        }

    QList<FleetRow>& rows = m_reading.rows;
    if (replies[Figure::Up])
        if (const auto standings = FleetQuery::parseUp(*replies[Figure::Up])) {
            // Old rows are found by instance and moved, so that figures and history survive a
            // change of order; an instance `up` no longer names loses its row, and a new one
            // starts empty. The indexes hold because `rows` is replaced only after the loop.
            QHash<QString, qsizetype> before;
            for (qsizetype i = 0; i < rows.size(); ++i)
                before.insert(rows[i].instance, i);
            QList<FleetRow> next;
            next.reserve(standings->size());
            for (const auto& [instance, standing] : *standings) {
                const auto found = before.constFind(instance);
                FleetRow row = found == before.constEnd() ? FleetRow{} : std::move(rows[*found]);
                row.instance = instance;
                row.labels = standing.labels;
                row.up = standing.up;
                next.append(std::move(row));
            }
            rows = std::move(next);
        }

    const auto cpu = figureOf(replies, Figure::Cpu);
    const auto memory = figureOf(replies, Figure::Memory);
    const auto disk = figureOf(replies, Figure::Disk);
    const auto pressure = figureOf(replies, Figure::Pressure);
    std::optional<QHash<QString, FleetQuery::Traffic>> traffic;
    if (replies[Figure::Network])
        traffic = FleetQuery::parseTraffic(*replies[Figure::Network]);
    std::optional<QHash<QString, int>> alerts;
    if (replies.alerts)
        alerts = FleetAlerts::firingByInstance(*replies.alerts);
    std::optional<QHash<QString, QList<std::optional<double>>>> history;
    if (replies.history)
        history = FleetQuery::parseHistory(*replies.history, at, interval());

    // The steps since the last figure of the history: one a scrape
    // interval, at most the whole history.
    int steps = 0;
    if (history) {
        m_historyAt = at;
    } else if (cpu) {
        // With a 15 second interval, a figure 44 seconds after the last gives lround(2.93) = 3
        // steps. One 7 seconds after gives 0: it shows in the row but adds nothing to the history,
        // and m_historyAt stays.
        steps =
            m_historyAt > 0.0 ? static_cast<int>(std::lround((at - m_historyAt) / interval())) : 1;
        // A clock set back would give a negative count, and a long pause one larger than the list.
        steps = std::clamp(steps, 0, FleetQuery::historyLength);
        if (steps > 0)
            m_historyAt = at;
    }

    for (FleetRow& row : rows) {
        row.why = row.up ? QString() : m_errors.value(row.instance);
        setFrom(row.cpu, cpu, row.instance);
        setFrom(row.memory, memory, row.instance);
        setFrom(row.disk, disk, row.instance);
        setFrom(row.pressure, pressure, row.instance);
        if (traffic) {
            const FleetQuery::Traffic t = traffic->value(row.instance);
            row.download = t.download;
            row.upload = t.upload;
        }
        // An instance absent from an answer that was read gets 0.
        if (alerts)
            row.alertsFiring = alerts->value(row.instance);
        if (history) {
            row.cpuHistory = history->value(row.instance);
            if (row.cpuHistory.isEmpty())
                row.cpuHistory.resize(FleetQuery::historyLength);
            // The range's last step is this refresh's figure.
            if (cpu)
                row.cpuHistory.last() = row.cpu;
            else
                row.cpu = row.cpuHistory.last();
        } else if (steps > 0) {
            // The trimming below counts on a full list, so a row without history first gets 30
            // empty steps.
            if (row.cpuHistory.isEmpty())
                row.cpuHistory.resize(FleetQuery::historyLength);
            // With 3 steps, two empty ones and the figure make 33 entries, of which the oldest 3
            // go.
            for (int i = 1; i < steps; ++i)
                row.cpuHistory.append(std::nullopt);
            row.cpuHistory.append(row.cpu);
            row.cpuHistory.remove(0, row.cpuHistory.size() - FleetQuery::historyLength);
        }
    }
    m_reading.at = at;
    m_reading.interval = interval();
}
