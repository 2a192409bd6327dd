// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HistoryKeeper.h"

#include "HistoryFile.h"
#include "LogCategories.h"
#include "PrivateFile.h"

#include <QDir>

namespace {

// No history file is larger than this; one that is was not written by us.
constexpr qint64 largestFile = 64 * 1024 * 1024;

qint64 nanoseconds(Clock::SteadyTimePoint t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

qint64 milliseconds(Clock::TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The two kinds of trouble, each said once until a save works.
QString unreadable()
{
    return QStringLiteral("reading the history");
}

QString unwritable()
{
    return QStringLiteral("writing the history");
}

} // namespace

// Members are initialised in the order the class declares them, so m_clock has to be declared
// before m_lastSave, which reads it. Starting m_lastSave at now puts the first timed save a full
// interval after the start.
HistoryKeeper::HistoryKeeper(Vantora* monitor, std::shared_ptr<const Clock> clock, QString path,
                             MachineIdentity machine, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_clock(std::move(clock)), m_path(std::move(path)),
      m_machine(std::move(machine)), m_lastSave(m_clock->steadyNow()), m_said(vantoraHistory())
{
    // The old file is read before passes are listened to, so no timed save can replace it unread.
    load();
    if (m_monitor)
        connect(m_monitor, &Vantora::networkHistoryChanged, this, &HistoryKeeper::passLanded);
}

// A relative XDG_STATE_HOME is ignored like an empty one. With HOME=/home/u the result is
// /home/u/.local/state/Vantora/history. Without either the path is empty, and then load() and
// save() do nothing.
QString HistoryKeeper::defaultPath(const QProcessEnvironment& environment)
{
    QString base = environment.value(QStringLiteral("XDG_STATE_HOME"));
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        const QString home = environment.value(QStringLiteral("HOME"));
        if (home.isEmpty())
            return {};
        base = home + QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/Vantora/history");
}

// Puts the kept history into the monitor, or says why not and starts without it. Problems here do
// not stop later saves, except when another host's file could not be set aside.
void HistoryKeeper::load()
{
    if (!m_monitor || m_path.isEmpty())
        return;
    const PrivateFile::Reading file = PrivateFile::read(m_path, largestFile);
    if (!file.bytes) {
        // No file yet, as on a first run, is no trouble and is not mentioned.
        if (file.kind == PrivateFile::Kind::Missing && file.problem.isEmpty())
            return;
        if (file.kind == PrivateFile::Kind::Other) {
            // A FIFO, a device or a folder is nobody's history: it stays,
            // and saves fail while it does.
            complain(QStringLiteral("ignoring %1: %2; it is left as it is, and the history is "
                                    "not kept")
                         .arg(m_path, file.problem),
                     unreadable());
        } else if (file.kind == PrivateFile::Kind::Link) {
            complain(QStringLiteral("ignoring %1: %2; the next save replaces the link, not "
                                    "what it points to")
                         .arg(m_path, file.problem),
                     unreadable());
        } else {
            complain(QStringLiteral("cannot read %1 (%2); it is replaced at the next save")
                         .arg(m_path, file.problem),
                     unreadable());
        }
        return;
    }
    const HistoryFile::Reading reading = HistoryFile::decode(*file.bytes);
    if (!reading.contents) {
        complain(QStringLiteral("ignoring %1: %2; it is replaced at the next save")
                     .arg(m_path, reading.problem),
                 unreadable());
        return;
    }
    const HistoryFile::Header& saved = reading.contents->header;
    // Asked before the boot, since times from another machine cannot be placed on this one's
    // clock.
    if (saved.hostName != m_machine.hostName) {
        setAside(saved.hostName);
        return;
    }
    const Clock::SteadyTimePoint now = m_clock->steadyNow();
    qint64 shift = 0;
    // Within one boot the monotonic clock runs on, so the shift stays 0. An empty boot id proves
    // nothing, not even against another empty one, and is handled as an earlier boot.
    if (saved.bootId != m_machine.bootId || m_machine.bootId.isEmpty()) {
        // An earlier boot: its monotonic clock started elsewhere.
        const HistoryFile::Placing placed =
            HistoryFile::placeEarlierBoot(saved, nanoseconds(now), milliseconds(m_clock->now()));
        if (placed.aheadMs > 0) {
            complain(QStringLiteral("ignoring %1: it was saved %2 s ahead of this computer's "
                                    "clock; it is replaced at the next save")
                         .arg(m_path)
                         .arg(placed.aheadMs / 1000),
                     unreadable());
            return;
        }
        if (!placed.shiftNs)
            return; // so long ago that none of it shows
        shift = *placed.shiftNs;
    }
    HistoryFile::restore(m_monitor->spans(), *reading.contents, shift, now);
}

void HistoryKeeper::setAside(const QString& hostName)
{
    // Another machine's history (or this one's under its earlier name) is
    // not ours to show, nor to write over: it is kept under its host name.
    QString suffix;
    // Takes at most 64 characters, and the slash is not among those kept, so the name stays in the
    // same folder: "lab/pc 1" becomes "lab_pc_1". Different hosts can end up with the same suffix,
    // in which case the later file takes the place of the earlier.
    for (const QChar c : hostName.left(64))
        suffix += c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u'_' ? c : u'_';
    if (suffix.isEmpty())
        suffix = QStringLiteral("_");
    const QString aside = m_path + u'.' + suffix;
    // Asked before the rename, after which something is there in any case.
    const bool older = PrivateFile::kindOf(aside) != PrivateFile::Kind::Missing;
    const QString problem = PrivateFile::rename(m_path, aside);
    if (problem.isEmpty()) {
        complain(QStringLiteral("%1 holds the history of the host \"%2\", not of \"%3\": it is "
                                "set aside as %4%5")
                     .arg(m_path, hostName, m_machine.hostName, aside,
                          older ? QStringLiteral(", in place of the older one set aside there")
                                : QString()),
                 unreadable());
        return;
    }
    // While this text is set, save() refuses to write, which keeps the other host's history from
    // being overwritten.
    m_cannotWrite = QStringLiteral("it holds the history of the host \"%1\", which could not be "
                                   "set aside (%2)")
                        .arg(hostName, problem);
    complain(QStringLiteral("%1 holds the history of the host \"%2\", not of \"%3\", and "
                            "cannot be set aside as %4 (%5): it is left as it is, and the history "
                            "is not kept")
                 .arg(m_path, hostName, m_machine.hostName, aside, problem),
             unreadable());
}

// Runs at each network history change and saves once saveInterval has passed since the last
// attempt.
void HistoryKeeper::passLanded()
{
    if (m_clock->steadyNow() - m_lastSave >= saveInterval)
        save();
}

// Writes the whole history, whatever the time since the last save. False means that nothing was
// written, be it for want of a monitor or path, a file that must stay, or a failed write.
bool HistoryKeeper::save()
{
    if (!m_monitor || m_path.isEmpty())
        return false;
    // Set before the outcome is known, so a failing save is tried again after a full interval and
    // not at every pass.
    m_lastSave = m_clock->steadyNow();
    if (!m_cannotWrite.isEmpty()) {
        complain(QStringLiteral("not writing %1: %2").arg(m_path, m_cannotWrite), unwritable());
        return false;
    }
    // Both clocks are read at nearly the same moment: after a reboot, the wall time tells how long
    // ago the monotonic time was.
    const HistoryFile::Header header{m_machine.bootId, m_machine.hostName, nanoseconds(m_lastSave),
                                     milliseconds(m_clock->now())};
    const QByteArray bytes = HistoryFile::encode(m_monitor->spans(), header);
    const QString problem = PrivateFile::write(m_path, bytes);
    if (!problem.isEmpty()) {
        complain(QStringLiteral("cannot write %1 (%2); what it held is kept").arg(m_path, problem),
                 unwritable());
        return false;
    }
    // A save that worked has also replaced whatever could not be read, so both kinds of trouble
    // are over and may be said again if they return.
    m_said.recover(unreadable());
    m_said.recover(unwritable());
    return true;
}

// The kind, not the line, decides what counts as the same trouble, so the texts of unreadable()
// and unwritable() must be the ones that save() recovers.
void HistoryKeeper::complain(const QString& line, const QString& kind)
{
    m_said.fail(kind, QStringLiteral("Vantora history: ") + line);
}
