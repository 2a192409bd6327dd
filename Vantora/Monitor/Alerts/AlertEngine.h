// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AlertCondition.h"
#include "AlertEvent.h"
#include "AlertState.h"
#include "Clock.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// The user's conditions, fed a figure each pass, and whether each one
// holds. Every start and end is announced (started(), ended(): the window
// shows them); a few become desktop notifications (notify()): a start
// while the window does not have the focus, at most one notification a
// condition in any notificationInterval, starts and ends alike; the end
// of a start that was notified is notified too when that limit allows,
// and otherwise the start's notification is taken back (withdraw()), so
// none is left saying what no longer holds.
class AlertEngine : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::minutes notificationInterval{10};

    explicit AlertEngine(QObject* parent = nullptr);

    // The conditions in force. A condition left as it was keeps its state;
    // one changed, turned off or removed starts afresh, and ends if it held.
    void setConditions(std::vector<AlertCondition> conditions);
    const std::vector<AlertCondition>& conditions() const { return m_conditions; }
    const AlertCondition* condition(const QString& id) const;

    // The figure of the condition `id` (AlertCondition::id()) read at `at`
    // on the monotonic clock. A condition that is off, or not there, takes
    // nothing.
    void feed(const QString& id, double figure, Clock::SteadyTimePoint at);

    // While the window has the focus nothing is notified: it shows it.
    void setWindowFocused(bool focused) { m_focused = focused; }

    // Where the condition stands; nothing for one that is off or not there.
    std::optional<AlertState> state(const QString& id) const;

signals:
    void started(const AlertEvent& event);
    void ended(const AlertEvent& event);
    void notify(const AlertEvent& event);
    void withdraw(const QString& id);

private:
    struct Entry
    {
        AlertState state;
        // The last notification's time, and whether it was a start whose
        // notification still stands.
        std::optional<Clock::SteadyTimePoint> notifiedAt;
        bool showing = false;
    };

    void tell(Entry& entry, const AlertEvent& event);
    void endQuietly(const QString& id, Entry& entry, Clock::SteadyTimePoint at);

    std::vector<AlertCondition> m_conditions;
    // Each condition's place in m_conditions, by id.
    QHash<QString, std::size_t> m_index;
    QHash<QString, Entry> m_entries;
    bool m_focused = false;
};
