// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FleetQuery.h"
#include "FleetReading.h"

#include <QByteArray>
#include <QHash>

#include <array>
#include <optional>

// A fleet's rows, refresh after refresh, from the server's answers
// (FleetQuery): the instances are those `up` names, in its order; an
// answer that did not come leaves what it gave before; the processors'
// history starts from the range query and takes each refresh's figure,
// a step of nothing for every scrape interval a refresh came late.
class FleetRefresh
{
public:
    // One refresh's answers; nothing for a request not made or failed.
    struct Replies
    {
        std::array<std::optional<QByteArray>, FleetQuery::figureCount> figures;
        std::optional<QByteArray> alerts;
        std::optional<QByteArray> targets;
        std::optional<QByteArray> history;

        std::optional<QByteArray>& operator[](FleetQuery::Figure figure)
        {
            return figures[static_cast<int>(figure)];
        }
        const std::optional<QByteArray>& operator[](FleetQuery::Figure figure) const
        {
            return figures[static_cast<int>(figure)];
        }
    };

    // The refresh evaluated at `at` (seconds since the epoch).
    void take(const Replies& replies, double at);
    // Whether `up`'s answer names an instance down whose reason is not
    // known yet: the targets are to be asked.
    bool wantsTargets(const QByteArray& upReply) const;

    const FleetReading& reading() const { return m_reading; }
    FleetReading& reading() { return m_reading; }
    // The scrape interval: the targets' once they said, or the default.
    double interval() const;

private:
    FleetReading m_reading;
    QHash<QString, QString> m_errors;
    double m_interval = 0.0;
    double m_historyAt = 0.0;
};
