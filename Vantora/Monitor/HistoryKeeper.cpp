#include "HistoryKeeper.h"

#include "HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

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

} // namespace

HistoryKeeper::HistoryKeeper(Vantora* monitor, std::shared_ptr<const Clock> clock, QString path,
                             MachineIdentity machine, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_clock(std::move(clock)), m_path(std::move(path)),
      m_machine(std::move(machine)), m_lastSave(m_clock->steadyNow())
{
    load();
    if (m_monitor)
        connect(m_monitor, &Vantora::networkHistoryChanged, this, &HistoryKeeper::passLanded);
}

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

void HistoryKeeper::load()
{
    if (!m_monitor || m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read %1 (%2); it is replaced at the next save")
                     .arg(m_path, file.errorString()),
                 m_toldUnreadable);
        return;
    }
    const QByteArray bytes = file.read(largestFile + 1);
    const HistoryFile::Reading reading = bytes.size() > largestFile
                                             ? HistoryFile::Reading{std::nullopt, "too large"}
                                             : HistoryFile::decode(bytes);
    if (!reading.contents) {
        complain(QStringLiteral("ignoring %1: %2; it is replaced at the next save")
                     .arg(m_path, reading.problem),
                 m_toldUnreadable);
        return;
    }
    const HistoryFile::Header& saved = reading.contents->header;
    if (saved.hostName != m_machine.hostName)
        return; // another machine's history is not ours to show
    const Clock::SteadyTimePoint now = m_clock->steadyNow();
    qint64 shift = 0;
    if (saved.bootId != m_machine.bootId || m_machine.bootId.isEmpty()) {
        // An earlier boot: its monotonic clock started elsewhere. The save
        // happened as long ago as the wall clock says; a save that lies
        // ahead of the wall clock cannot be placed.
        const qint64 agoNs = (milliseconds(m_clock->now()) - saved.wallMs) * 1000000;
        if (agoNs < 0)
            return;
        shift = nanoseconds(now) - agoNs - saved.steadyNs;
    }
    HistoryFile::restore(m_monitor->spans(), *reading.contents, shift, now);
}

void HistoryKeeper::passLanded()
{
    if (m_clock->steadyNow() - m_lastSave >= saveInterval)
        save();
}

bool HistoryKeeper::save()
{
    if (!m_monitor || m_path.isEmpty())
        return false;
    m_lastSave = m_clock->steadyNow();
    const HistoryFile::Header header{m_machine.bootId, m_machine.hostName, nanoseconds(m_lastSave),
                                     milliseconds(m_clock->now())};
    const QByteArray bytes = HistoryFile::encode(m_monitor->spans(), header);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        complain(QStringLiteral("cannot write %1 (%2)").arg(m_path, file.errorString()),
                 m_toldUnwritable);
        return false;
    }
    m_toldUnreadable = false;
    return true;
}

void HistoryKeeper::complain(const QString& line, bool& once)
{
    if (once)
        return;
    once = true;
    const QByteArray text = "Vantora history: " + line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}
