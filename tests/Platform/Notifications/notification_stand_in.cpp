// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A desktop's notification server, and the portal's, for the tests: it
// takes the names org.freedesktop.Notifications and
// org.freedesktop.portal.Desktop on the session bus it is given
// (DBUS_SESSION_BUS_ADDRESS), answers their calls, and writes each call as
// one JSON line to the file named on its command line. Its own interface
// io.github.vantora.StandIn clicks a notification (Click(id) for the
// plain one, ClickPortal(id) for the portal's), as the user would.
//
//   notification_stand_in RECORD_FILE

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Plays both notification services on one session bus connection and logs what clients ask of
// them. main() opens the record file, exports three objects and then claims the two service names;
// from there the event loop turns incoming calls into slot calls. Notifications and Portal write
// to one shared Record, while StandIn sends the signals a click would cause. The paths and
// interfaces are constants because the signals must come from the same object path and interface
// that clients call.
const QString plainPath = QStringLiteral("/org/freedesktop/Notifications");
const QString plainInterface = QStringLiteral("org.freedesktop.Notifications");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Notification");

QJsonObject jsonOf(const QVariantMap& map)
{
    QJsonObject o;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        o.insert(it.key(), it.value().typeId() == QMetaType::UChar
                               ? QJsonValue(int(it.value().value<uchar>()))
                               : QJsonValue::fromVariant(it.value()));
    return o;
}

} // namespace

class Record
{
public:
    explicit Record(const QString& path) : m_file(path) {}
    // Append keeps the lines already in the file, so a second run adds to the record of the first.
    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Append); }
    void write(const QJsonObject& call)
    {
        // Compact JSON has no line breaks of its own and escapes those inside strings, so one
        // newline ends each call. The flush lets a test read the line while this process is still
        // running.
        m_file.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
        m_file.flush();
    }

private:
    QFile m_file;
};

class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Only a reference is kept, so the Record has to outlive this object; main() declares it first
    // for that reason.
    explicit Notifications(Record& record) : m_record(record) {}

public slots:
    // The slot's name and parameter types form the D-Bus method and its signature, so changing
    // either means that clients' calls no longer match.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout)
    {
        // A replacement keeps its id and does not advance the counter: calls with replacesId 0, 1
        // and 0 return 1, 1 and 2. Counting up before use starts the ids at 1, which leaves 0 to
        // mean "replaces nothing".
        const uint id = replacesId != 0 ? replacesId : ++m_last;
        m_record.write({{"call", "Notify"},
                        {"app_name", appName},
                        {"replaces_id", qint64(replacesId)},
                        {"app_icon", appIcon},
                        {"summary", summary},
                        {"body", body},
                        {"actions", QJsonArray::fromStringList(actions)},
                        {"hints", jsonOf(hints)},
                        {"expire_timeout", expireTimeout},
                        {"id", qint64(id)}});
        return id;
    }
    void CloseNotification(uint id)
    {
        m_record.write({{"call", "CloseNotification"}, {"id", qint64(id)}});
        QDBusMessage closed =
            QDBusMessage::createSignal(plainPath, plainInterface, "NotificationClosed");
        // Reason 3 means closed by a call to CloseNotification. The suffix matters, as the signal
        // carries two unsigned integers. It is sent for whatever id is given, known or not.
        closed << id << 3u;
        QDBusConnection::sessionBus().send(closed);
    }
    // Answered but not recorded, so the record holds no line for it.
    QStringList GetCapabilities() { return {"actions", "body"}; }

private:
    Record& m_record;
    uint m_last = 0;
};

class Portal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Notification")

public:
    explicit Portal(Record& record) : m_record(record) {}

public slots:
    // Here the client chooses the id, a string, and gets no value back, so there is no counter as
    // in Notify().
    void AddNotification(const QString& id, const QVariantMap& notification)
    {
        m_record.write(
            {{"call", "AddNotification"}, {"id", id}, {"notification", jsonOf(notification)}});
    }
    void RemoveNotification(const QString& id)
    {
        m_record.write({{"call", "RemoveNotification"}, {"id", id}});
    }

private:
    Record& m_record;
};

class StandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.vantora.StandIn")

public slots:
    void Click(uint id)
    {
        QDBusMessage invoked =
            QDBusMessage::createSignal(plainPath, plainInterface, "ActionInvoked");
        // "default" is the key of the action that a click on the notification itself invokes. The
        // id is not checked, so a test has to pass one that Notify() returned.
        invoked << id << QStringLiteral("default");
        QDBusConnection::sessionBus().send(invoked);
    }
    void ClickPortal(const QString& id)
    {
        QDBusMessage invoked =
            QDBusMessage::createSignal(portalPath, portalInterface, "ActionInvoked");
        // The portal's signal has a third argument, an array of variants, which is sent empty;
        // without it the signature would not match what clients expect.
        invoked << id << QStringLiteral("default") << QVariantList();
        QDBusConnection::sessionBus().send(invoked);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The arguments include the program's own name, so 2 means exactly one file name. Exit code 2
    // stands for a bad command line or record file, 3 for trouble on the bus.
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: notification_stand_in RECORD_FILE\n");
        return 2;
    }
    Record record(app.arguments().at(1));
    if (!record.open())
        return 2;
    Notifications notifications(record);
    Portal portal(record);
    StandIn standIn;
    // The slots send their signals through this same shared connection, so they come from the
    // owner of the names registered below.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(plainPath, &notifications, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(QStringLiteral("/io/github/vantora/StandIn"), &standIn,
                            QDBusConnection::ExportAllSlots))
        return 3;
    // The names last: once they are on the bus, the calls are answered.
    if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 3;
    return app.exec();
}

#include "notification_stand_in.moc"
