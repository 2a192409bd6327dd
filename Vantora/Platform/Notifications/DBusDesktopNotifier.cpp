// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DBusDesktopNotifier.h"

#include "LogCategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

namespace {

// Shows, replaces and closes desktop notifications over D-Bus, each known to the caller by a key.
// The constructor picks one of two interfaces. show() sends without waiting and notes the send in
// m_sent; answered() later files the id that the plain server gave in m_ids, which show(), close()
// and the signal handlers look up. The portal takes the key itself as the id, so m_ids stays
// unused there. awaitAnswers() waits for the answers still pending.
const QString plainService = QStringLiteral("org.freedesktop.Notifications");
const QString plainPath = QStringLiteral("/org/freedesktop/Notifications");
const QString plainInterface = QStringLiteral("org.freedesktop.Notifications");
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Notification");
const QString defaultAction = QStringLiteral("default");

} // namespace

std::unique_ptr<DesktopNotifier> DesktopNotifier::forThisDesktop()
{
    return std::make_unique<DBusDesktopNotifier>(QDBusConnection::sessionBus(),
                                                 DBusDesktopNotifier::interfaceFor());
}

DBusDesktopNotifier::DBusDesktopNotifier(const QDBusConnection& bus, Interface which,
                                         QObject* parent)
    : DesktopNotifier(parent), m_bus(bus), m_interface(which),
      m_said(vantoraPlatformNotifications())
{
    if (m_interface == Interface::Plain) {
        m_bus.connect(plainService, plainPath, plainInterface, QStringLiteral("ActionInvoked"),
                      this, SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(plainService, plainPath, plainInterface, QStringLiteral("NotificationClosed"),
                      this, SLOT(onClosed(uint, uint)));
    } else {
        m_bus.connect(portalService, portalPath, portalInterface, QStringLiteral("ActionInvoked"),
                      this, SLOT(onPortalAction(QString, QString, QVariantList)));
    }
}

// The file's existence alone decides; its content is not read.
DBusDesktopNotifier::Interface DBusDesktopNotifier::interfaceFor(const QString& flatpakInfo)
{
    return QFileInfo::exists(flatpakInfo) ? Interface::Portal : Interface::Plain;
}

void DBusDesktopNotifier::show(const QString& key, const QString& summary, const QString& body)
{
    if (m_interface == Interface::Portal) {
        QDBusMessage add = QDBusMessage::createMethodCall(
            portalService, portalPath, portalInterface, QStringLiteral("AddNotification"));
        const QVariantMap notification{{QStringLiteral("title"), summary},
                                       {QStringLiteral("body"), body},
                                       {QStringLiteral("default-action"), defaultAction},
                                       {QStringLiteral("priority"), QStringLiteral("normal")}};
        // The key is the portal's id for the notification, so adding the same key again replaces
        // the one shown.
        add << key << notification;
        call(add, key, 0);
        return;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(plainService, plainPath, plainInterface,
                                                         QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("suppress-sound"), true},
        {QStringLiteral("desktop-entry"), QString::fromLatin1(iconName)},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
    };
    // 0 asks for a new notification; a known id makes the server update that one in place. While a
    // first answer is pending the id is not known yet, so a second show() also sends 0, and
    // answered() sorts out the two.
    const uint replaces = m_ids.value(key, 0u);
    // The actions are pairs of an id and its label, and the last 0 asks that the notification not
    // expire by itself.
    notify << QString::fromLatin1(appName) << replaces << QString::fromLatin1(iconName) << summary
           << body << QStringList{defaultAction, QStringLiteral("Show Vantora")} << hints
           << qint32(0);
    call(notify, key, replaces);
}

void DBusDesktopNotifier::close(const QString& key)
{
    // Forgotten before anything else, so that an answer still on its way finds no entry for the
    // key and answered() closes the notification it names.
    m_sent.remove(key);
    if (m_interface == Interface::Portal) {
        QDBusMessage remove = QDBusMessage::createMethodCall(
            portalService, portalPath, portalInterface, QStringLiteral("RemoveNotification"));
        remove << key;
        m_bus.send(remove);
        return;
    }
    const auto it = m_ids.find(key);
    // Without an id there is nothing to close yet: the key was not shown, is already closed, or
    // still waits for its answer.
    if (it == m_ids.end())
        return;
    const uint id = it.value();
    // Erased before the server confirms, so its later closed signal finds no entry.
    m_ids.erase(it);
    closeId(id);
}

void DBusDesktopNotifier::closeId(uint id)
{
    QDBusMessage closing = QDBusMessage::createMethodCall(plainService, plainPath, plainInterface,
                                                          QStringLiteral("CloseNotification"));
    closing << id;
    m_bus.send(closing);
}

void DBusDesktopNotifier::call(const QDBusMessage& message, const QString& key, uint replaces)
{
    // The number tells this send from later ones under the same key; the lambda keeps a copy to
    // compare with m_sent when the answer comes.
    const Sent sent{++m_sends, replaces};
    m_sent.insert(key, sent);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, answerTimeoutMs), this);
    m_pending.append(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, sent](QDBusPendingCallWatcher* w) { answered(w, key, sent); });
}

void DBusDesktopNotifier::answered(QDBusPendingCallWatcher* watcher, const QString& key, Sent sent)
{
    // A watcher no longer in the list has been dealt with, by an earlier call or by
    // awaitAnswers().
    if (!m_pending.removeOne(watcher))
        return;
    watcher->deleteLater();
    const QString kind = QStringLiteral("notify");
    if (watcher->isError()) {
        const QDBusError error = watcher->error();
        m_said.fail(kind, QStringLiteral("vantora: the desktop's notifications did not answer: %1")
                              .arg(error.message().isEmpty() ? error.name() : error.message()));
        // m_ids is left as it was, so the next show() of the key still replaces the last
        // notification known.
        return;
    }
    m_said.recover(kind);
    // The portal's answer carries no id to file.
    if (m_interface != Interface::Plain)
        return;
    const QDBusPendingReply<uint> reply = *watcher;
    const uint id = reply.argumentAt<0>();
    // Say sends 1 and 2 both had replaces 0. Answer 1 brings id 7: the latest number is 2 and its
    // replaces is not 7, so 7 is closed. Had both replaced 7, the newer send would reuse that id,
    // and closing it would take the newer notification away.
    const auto latest = m_sent.constFind(key);
    if (latest != m_sent.cend() && latest->number == sent.number) {
        m_ids.insert(key, id);
        return;
    }
    // Closed while the server was still answering, or shown again since
    // as a notification of its own: this one goes now.
    if (latest == m_sent.cend() || latest->replaces != id)
        closeId(id);
}

void DBusDesktopNotifier::awaitAnswers()
{
    // Each answer is taken as it comes, through finished(); one that
    // somehow was not is let go.
    while (!m_pending.isEmpty()) {
        QDBusPendingCallWatcher* next = m_pending.constFirst();
        next->waitForFinished();
        // Changes nothing when answered() has already removed the watcher; otherwise it is what
        // lets the loop end.
        m_pending.removeOne(next);
    }
}

void DBusDesktopNotifier::onActionInvoked(uint id, const QString& action)
{
    if (action != defaultAction)
        return;
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
        if (it.value() == id) {
            // Returning straight after the signal matters: a slot may call close() and change
            // m_ids, leaving the iterator stale.
            emit activated(it.key());
            return;
        }
}

void DBusDesktopNotifier::onClosed(uint id, uint)
{
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
        if (it.value() == id) {
            // With the id gone, the next show() of this key asks for a new notification instead of
            // replacing a closed one.
            m_ids.erase(it);
            return;
        }
}

void DBusDesktopNotifier::onPortalAction(const QString& id, const QString& action,
                                         const QVariantList&)
{
    // No lookup is needed, since the id that comes back is the key given to show().
    if (action == defaultAction)
        emit activated(id);
}
