// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Clock.h"
#include "MachineIdentity.h"
#include "SaidOnce.h"
#include "Vantora.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

// Keeps a monitor's coarse history in a file between runs: reads it back
// when made, then writes it at most once a minute as passes land, and when
// asked (as the app quits). A file of another host name is set aside under
// that name (history.NAME) and left unread; one from an earlier boot of
// this machine is placed by the wall clock, so the time the machine was
// off shows as a gap. A file that cannot be read or written costs one line
// of diagnostics (vantora.history) for each kind of trouble until a save
// works, and stops nothing; the next save replaces an unreadable one, and a
// link there (not what it points to), but nothing that is not a regular
// file. The file is its user's alone
// (PrivateFile): each save writes a new file and renames it over the old,
// so a failed write (a full disk) or a crash leaves the old one whole.
class HistoryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds saveInterval{60};

    HistoryKeeper(Vantora* monitor, std::shared_ptr<const Clock> clock, QString path,
                  MachineIdentity machine, QObject* parent = nullptr);

    // $XDG_STATE_HOME/Vantora/history, with ~/.local/state for an unset or
    // relative XDG_STATE_HOME; empty without a home folder.
    static QString defaultPath(const QProcessEnvironment& environment);

    const QString& path() const { return m_path; }
    Vantora* monitor() const { return m_monitor; }
    // Writes the file now; false if that failed.
    bool save();

private:
    void load();
    void passLanded();
    // Moves a file of another host name aside, under that name.
    void setAside(const QString& hostName);
    // Says line, unless its kind of trouble (reading or writing the file)
    // was said since the last save that worked.
    void complain(const QString& line, const QString& kind);

    QPointer<Vantora> m_monitor;
    std::shared_ptr<const Clock> m_clock;
    QString m_path;
    MachineIdentity m_machine;
    Clock::SteadyTimePoint m_lastSave;
    SaidOnce m_said;
    // Why nothing may be written at the path (something there that is not
    // ours to replace); empty when saves may go ahead.
    QString m_cannotWrite;
};
