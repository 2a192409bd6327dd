// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AlertCondition.h"
#include "AlertEngine.h"
#include "MachineList.h"
#include "PressureWatch.h"
#include "SaidOnce.h"
#include "SettingsWriter.h"
#include "Vantora.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class AlertNotices;
class DesktopNotifier;

// The user's alert conditions at work in the window: read from the
// settings when made (all off until the user turns one on), written there
// only when the user changes one; fed each pass from what the monitor
// shown has already published (its CPU, memory and file system figures,
// the swap section's snapshot) and from the machine list's word that the
// machine shown stopped answering. A pressure condition is watched by the
// system itself where the monitor's reader offers it
// (PressureTriggerSource, the kernel's triggers on Linux; none for another
// machine): one watch at the threshold over the hold, which starts it, and
// one at the threshold less the margin, whose silence for a window ends it.
// Nothing is polled for them. While a condition
// holds, marks gives its words for the box that shows its figure; a start
// or end without the window's focus becomes a desktop notification
// (AlertNotices), and a click on one asks for the window (windowWanted()).
// Nothing is asked of the desktop's notification server until a condition
// is first turned on.
class AlertWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The monitor whose figures are watched: the machine shown's.
    Q_PROPERTY(Vantora* monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    // The machines; the one shown is watched for silence.
    Q_PROPERTY(MachineList* machines READ machines WRITE setMachines NOTIFY machinesChanged)
    // Whether the window has the focus: then nothing is notified.
    Q_PROPERTY(
        bool windowFocused READ windowFocused WRITE setWindowFocused NOTIFY windowFocusedChanged)
    // Every condition, for the dialog: a map each with id, kind (its
    // settings name), title, unit ("%", "°C", "s"), threshold, hold,
    // margin, enabled, limits (the hold's limits in words, or empty) and
    // removable (a file system's or machine's, which the user added), and
    // problem: why the system would not watch it, or empty.
    Q_PROPERTY(QVariantList conditions READ conditions NOTIFY conditionsChanged)
    // By condition id, while it holds: what holds, as the box says it
    // after its title ("above 90 % for 10 s").
    Q_PROPERTY(QVariantMap marks READ marks NOTIFY marksChanged)
    // The pressure box's: those of the three pressures that hold, each
    // after its resource ("CPU above 20 % for 10 s, I/O above ...").
    Q_PROPERTY(QString pressureMark READ pressureMark NOTIFY marksChanged)
    // The servers (MachineList::currentServer()) whose Prometheus alerts
    // are passed on to the desktop as well: none until the user asks.
    Q_PROPERTY(QStringList notifiedServers READ notifiedServers NOTIFY notifiedServersChanged)
    // "Not saved: <reason>" when the last change could not be written.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    static constexpr char settingsKey[] = "alerts/conditions";
    static constexpr char serversKey[] = "alerts/notifiedServers";

    explicit AlertWatch(QObject* parent = nullptr);
    ~AlertWatch() override;

    Vantora* monitor() const { return m_monitor; }
    void setMonitor(Vantora* monitor);
    MachineList* machines() const { return m_machines; }
    void setMachines(MachineList* machines);
    bool windowFocused() const { return m_focused; }
    void setWindowFocused(bool focused);
    QVariantList conditions() const;
    const QVariantMap& marks() const { return m_marks; }
    QString pressureMark() const;
    const QString& saveError() const { return m_writer.error(); }
    const QStringList& notifiedServers() const { return m_notifiedServers; }
    // Whether a server's alerts for the machine shown go to the desktop.
    Q_INVOKABLE void setServerNotified(const QString& server, bool notified);

    // Sets the condition `id`'s figures and whether it is on; returns why
    // they cannot be taken ("The threshold must be between 0 and 100"),
    // or an empty text when they were.
    Q_INVOKABLE QString change(const QString& id, double threshold, int hold, double margin,
                               bool enabled);
    // Why those figures cannot be taken; empty when they can.
    Q_INVOKABLE QString problemOf(const QString& id, double threshold, int hold,
                                  double margin) const;
    // Adds a condition for a file system (its mount point) or a machine
    // (its address) with the defaults, off; returns its id. Nothing new
    // for one already there.
    Q_INVOKABLE QString addFileSystem(const QString& mountPoint);
    Q_INVOKABLE QString addMachine(const QString& address);
    Q_INVOKABLE void remove(const QString& id);
    // The id of the condition on the file system at `mountPoint`.
    Q_INVOKABLE static QString fileSystemId(const QString& mountPoint);

    // What the engine makes of the figures, for whoever shows them.
    AlertEngine& engine() { return m_engine; }

    // The box's words for a condition that holds: its summary after the
    // title, and the hold ("above 90 % for 10 s").
    static QString markOf(const AlertCondition& condition);

    // Where a reading of temperatures comes in: the distance, in degrees,
    // of the sensor nearest its critical value, read at the monitor's
    // time. Fed at each pass of a monitor whose machine has sensors with
    // critical values.
    void feedTemperature(double degreesFromCritical);

signals:
    void monitorChanged();
    void machinesChanged();
    void windowFocusedChanged();
    void conditionsChanged();
    void marksChanged();
    void saveErrorChanged();
    void notifiedServersChanged();
    void windowWanted();

private:
    void apply(std::vector<AlertCondition> conditions);
    void save();
    void follow();
    void feed();
    void feedMachine();
    // The machine shown's Prometheus alerts on the desktop, when its
    // server's are asked for: a firing one as it comes (one an alert in
    // any notificationInterval, none while the window has the focus),
    // closed once the server no longer holds it.
    void passOnRemoteAlerts();
    void startNotices();
    void updateMark(const QString& id);
    void armPressure();
    void feedPressure(Clock::SteadyTimePoint at);
    AlertCondition* find(const QString& id);
    const AlertCondition* find(const QString& id) const;

    AlertEngine m_engine;
    std::vector<AlertCondition> m_conditions;
    QPointer<Vantora> m_monitor;
    QPointer<MachineList> m_machines;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_focused = false;
    QVariantMap m_marks;
    SettingsWriter m_writer;
    // Made when a condition is first turned on.
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<AlertNotices> m_notices;
    QStringList m_notifiedServers;
    // By notification key, the remote alerts shown on the desktop, and
    // when each was last notified.
    QSet<QString> m_remoteShown;
    QHash<QString, Clock::SteadyTimePoint> m_remoteNotifiedAt;
    // A pressure condition's watches and what they last said.
    struct PressureArm
    {
        QString id;
        AlertCondition condition;
        std::unique_ptr<PressureWatch> start;
        std::unique_ptr<PressureWatch> clear;
        std::chrono::microseconds window{0};
        std::optional<Clock::SteadyTimePoint> started;
        std::optional<Clock::SteadyTimePoint> stillPast;
    };
    std::vector<PressureArm> m_pressure;
    // The source the watches came from.
    const void* m_pressureSource = nullptr;
    // By condition id: why its watch was refused.
    QHash<QString, QString> m_pressureProblems;
    // Each refusal said once, by condition id.
    SaidOnce m_said;
    // Since when the machine shown has not answered, on the monitor's
    // monotonic clock, and which machine that is.
    QString m_silentMachine;
    std::optional<std::chrono::steady_clock::time_point> m_silentSince;
};
