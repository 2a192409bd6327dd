// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A session bus of a test's own, for D-Bus without touching the user's:
// VANTORA_STAND_IN names notification_stand_in, the stand-in for the
// desktop's notification server and the portal that records each call.

inline const QString standInService = QStringLiteral("org.freedesktop.Notifications");

// A dbus-daemon of the test's own and, if asked, the stand-in on it; both
// end with the object.
class PrivateBus
{
public:
    bool start(bool withStandIn)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid())
            return false;
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
            return false;
        address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QDBusConnection bus = connection();
        if (!bus.isConnected())
            return false;
        if (!withStandIn)
            return true;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        m_standIn.setProcessEnvironment(env);
        m_standIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_standIn.start(QStringLiteral(VANTORA_STAND_IN), {recordPath()});
        if (!m_standIn.waitForStarted())
            return false;
        // Its names come last, once it answers.
        QDeadlineTimer deadline(10000);
        while (!bus.interface()->isServiceRegistered(standInService)) {
            if (deadline.hasExpired() || m_standIn.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("notifier-test"));
        for (QProcess* p : {&m_standIn, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
        const QList<QJsonObject> calls = record();
        for (const QJsonObject& call : calls)
            qInfo("stand-in: %s", QJsonDocument(call).toJson(QJsonDocument::Compact).constData());
    }

    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("notifier-test"));
    }
    QString recordPath() const { return m_dir.filePath(QStringLiteral("record.jsonl")); }
    QList<QJsonObject> record() const
    {
        QList<QJsonObject> calls;
        QFile file(recordPath());
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    calls.append(QJsonDocument::fromJson(line).object());
        return calls;
    }
    // Asks the stand-in to click, as the user would.
    bool click(const QString& method, const QVariant& id) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            standInService, QStringLiteral("/io/github/vantora/StandIn"),
            QStringLiteral("io.github.vantora.StandIn"), method);
        message << id;
        return connection().call(message).type() == QDBusMessage::ReplyMessage;
    }

    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_standIn;
};
