// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlertEngine.h"

// Turns the figures fed for each condition into start and end events and decides which also reach
// the desktop. A figure goes through its condition's AlertState; an event that comes out goes to
// tell() for the notification, then out as started() or ended(). Entries are made by the first
// feed() of an enabled condition and dropped by setConditions() once that condition changes or
// goes.
AlertEngine::AlertEngine(QObject* parent) : QObject(parent) {}

const AlertCondition* AlertEngine::condition(const QString& id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.cend() ? nullptr : &m_conditions[*it];
}

void AlertEngine::setConditions(std::vector<AlertCondition> conditions)
{
    std::vector<AlertCondition> old = std::move(m_conditions);
    m_conditions = std::move(conditions);
    m_index.clear();
    for (std::size_t i = 0; i < m_conditions.size(); ++i)
        m_index.insert(m_conditions[i].id(), i);
    // Compares by id with the new list already in place, so a condition that only moved keeps its
    // entry.
    for (const AlertCondition& was : old) {
        const AlertCondition* now = condition(was.id());
        if (now && *now == was)
            continue;
        const auto it = m_entries.find(was.id());
        if (it == m_entries.end())
            continue;
        // Copied and erased before any signal goes out, so a slot that calls state() no longer
        // sees the condition holding.
        Entry entry = *it;
        m_entries.erase(it);
        if (entry.state.holds()) {
            endQuietly(was.id(), entry, entry.state.lastFed().value_or(Clock::SteadyTimePoint()));
        }
    }
}

void AlertEngine::endQuietly(const QString& id, Entry& entry, Clock::SteadyTimePoint at)
{
    if (entry.showing)
        emit withdraw(id);
    emit ended(
        AlertEvent{id, false, entry.state.figure().value_or(0.0), std::chrono::seconds(0), at});
}

void AlertEngine::feed(const QString& id, double figure, Clock::SteadyTimePoint at)
{
    const AlertCondition* c = condition(id);
    if (!c || !c->enabled)
        return;
    Entry& entry = m_entries[id];
    const std::optional<AlertEvent> event = entry.state.feed(*c, figure, at);
    if (!event)
        return;
    tell(entry, *event);
    if (event->started)
        emit started(*event);
    else
        emit ended(*event);
}

void AlertEngine::tell(Entry& entry, const AlertEvent& event)
{
    // Ten minutes count from the last notification shown, not from a withdrawal. A start notified
    // at minute 0 that ends at minute 4 is withdrawn; ending at minute 12, it is notified.
    const bool allowed =
        !m_focused && (!entry.notifiedAt || event.at - *entry.notifiedAt >= notificationInterval);
    if (event.started) {
        if (!allowed)
            return;
        entry.notifiedAt = event.at;
        entry.showing = true;
        emit notify(event);
        return;
    }
    if (!entry.showing)
        return;
    entry.showing = false;
    if (allowed) {
        entry.notifiedAt = event.at;
        emit notify(event);
    } else {
        emit withdraw(event.id);
    }
}

std::optional<AlertState> AlertEngine::state(const QString& id) const
{
    const AlertCondition* c = condition(id);
    if (!c || !c->enabled)
        return std::nullopt;
    // A condition not yet fed has no entry; value() then gives a default state without inserting
    // one.
    return m_entries.value(id).state;
}
