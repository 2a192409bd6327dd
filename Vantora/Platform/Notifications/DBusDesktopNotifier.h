// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DesktopNotifier.h"
#include "SaidOnce.h"

#include <QDBusConnection>
#include <QHash>

class QDBusMessage;
class QDBusPendingCallWatcher;

// DesktopNotifier over D-Bus, either interface:
// - Plain: org.freedesktop.Notifications' Notify, as app "Vantora" with its
//   icon, the default action (a click), no sound (suppress-sound), never
//   expiring by itself; CloseNotification; the server's ActionInvoked and
//   NotificationClosed signals.
// - Portal: org.freedesktop.portal.Notification's AddNotification under
//   the key, with the default action; RemoveNotification; ActionInvoked.
//   The portal shows the sandboxed app's own name and icon.
class DBusDesktopNotifier : public DesktopNotifier
{
    Q_OBJECT

public:
    enum class Interface
    {
        Plain,
        Portal
    };

    static constexpr char appName[] = "Vantora";
    static constexpr char iconName[] = "io.github.vantora.Vantora";

    DBusDesktopNotifier(const QDBusConnection& bus, Interface which, QObject* parent = nullptr);

    // Portal where `flatpakInfo` exists, else Plain.
    static Interface interfaceFor(const QString& flatpakInfo = QStringLiteral("/.flatpak-info"));

    void show(const QString& key, const QString& summary, const QString& body) override;
    void close(const QString& key) override;

    // Waits for the server's answers to what was sent, each at most
    // answerTimeoutMs from its sending: for a quitting app, and the tests.
    void awaitAnswers();

    static constexpr int answerTimeoutMs = 5000;

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);
    void onPortalAction(const QString& id, const QString& action, const QVariantList& parameter);

private:
    struct Sent
    {
        quint64 number = 0;
        uint replaces = 0;
    };

    void call(const QDBusMessage& message, const QString& key, uint replaces);
    void answered(QDBusPendingCallWatcher* watcher, const QString& key, Sent sent);
    void closeId(uint id);

    QDBusConnection m_bus;
    Interface m_interface;
    // The server's id of each key's notification, and the last show() of
    // each key that is not closed (an earlier answer is out of date).
    QHash<QString, uint> m_ids;
    QHash<QString, Sent> m_sent;
    quint64 m_sends = 0;
    QList<QDBusPendingCallWatcher*> m_pending;
    SaidOnce m_said;
};
