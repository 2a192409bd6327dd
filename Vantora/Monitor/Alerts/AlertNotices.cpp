// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlertNotices.h"

#include "AlertEngine.h"
#include "DesktopNotifier.h"

// Carries the engine's notify and withdraw signals to the desktop notifier, and a click back out
// as windowWanted(). Both directions use the condition's id as the notification's key, so a
// withdrawal closes what the start showed.
AlertNotices::AlertNotices(AlertEngine& engine, DesktopNotifier& notifier, QObject* parent)
    : QObject(parent), m_engine(engine), m_notifier(notifier)
{
    connect(&engine, &AlertEngine::notify, this, &AlertNotices::show);
    connect(&engine, &AlertEngine::withdraw, this,
            [this](const QString& id) { m_notifier.close(id); });
    connect(&notifier, &DesktopNotifier::activated, this, &AlertNotices::windowWanted);
}

void AlertNotices::show(const AlertEvent& event)
{
    // The event carries just the id, so the texts come from the condition now in force; if it is
    // gone, nothing is shown.
    const AlertCondition* c = m_engine.condition(event.id);
    if (!c)
        return;
    // Added to starts alone, and zero while no function is set: a start held 0 s with a lead of 4
    // s reads as 4 s.
    const std::chrono::seconds lead =
        event.started && m_leadTime ? m_leadTime(event.id) : std::chrono::seconds(0);
    const QString held = AlertCondition::heldText(int((event.held + lead).count()));
    // A silent machine's figure is how long it has been silent.
    if (c->kind == AlertCondition::Kind::MachineSilent)
        m_notifier.show(event.id, event.started ? c->summary() : c->endSummary(),
                        event.started ? c->figureText(event.figure)
                                      : QStringLiteral("after %1").arg(held));
    else if (event.started)
        m_notifier.show(event.id, c->summary(),
                        QStringLiteral("%1 for %2").arg(c->figureText(event.figure), held));
    else
        m_notifier.show(event.id, c->endSummary(),
                        QStringLiteral("%1, after %2").arg(c->figureText(event.figure), held));
}
