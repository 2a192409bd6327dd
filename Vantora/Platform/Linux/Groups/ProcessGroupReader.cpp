// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessGroupReader.h"

#include "ErrorText.h"
#include "ProcFile.h"
#include "ProcessStatParser.h"
#include "ShortRead.h"

#include <QMap>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Scans a process in a group, or a kernel thread, is passed over before it
// is looked at again, so that a reused PID is seen within a minute.
constexpr int passOverScans = 6;

} // namespace

// At 100 ticks per second, one tick is 10000 microseconds. The max keeps the divisor above zero
// should sysconf return -1.
ProcessGroupReader::ProcessGroupReader(QByteArray procRoot)
    : m_procRoot(std::move(procRoot)),
      m_microsecondsPerTick(1000000 / static_cast<quint64>(std::max(1L, ::sysconf(_SC_CLK_TCK)))),
      m_pageSize(static_cast<quint64>(std::max(1L, ::sysconf(_SC_PAGESIZE))))
{}

// Each scan looks up PIDs in the maps left by the previous one and builds new maps, so PIDs that
// have ended drop out by themselves. A failure to open the folder returns before either map is
// touched.
Reading<QList<GroupReading>> ProcessGroupReader::scan(std::chrono::steady_clock::time_point now,
                                                      const Covered& covered)
{
    const int procFd = ::open(m_procRoot.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const dir = procFd >= 0 ? ::fdopendir(procFd) : nullptr;
    if (!dir) {
        // Saved before close, which may change errno.
        const int error = errno;
        // Closed here only when fdopendir failed; on success the stream owns the descriptor and
        // closedir releases it.
        if (procFd >= 0)
            ::close(procFd);
        return ReadingFailure::failed(ErrorText::of(m_procRoot, error));
    }
    struct Sum
    {
        quint64 ticks = 0;
        quint64 pages = 0;
    };
    QMap<QByteArray, Sum> sums;
    QHash<int, int> passedOver;
    QHash<int, int> outside;
    ProcFile::Text text;
    char name[64];
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // strtol also accepts leading blanks and a sign, hence the check that the name starts with
        // a digit.
        if (pid <= 0 || *end != '\0' || entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const int p = static_cast<int>(pid);
        // A count of 6 falls by one per scan, so the process is skipped six times and looked at
        // again on the seventh.
        if (const auto left = m_passedOver.constFind(p); left != m_passedOver.cend() && *left > 0) {
            passedOver.insert(p, *left - 1);
            continue;
        }
        const auto known = m_outside.constFind(p);
        // A count of 0 means seen outside once: the cgroup is read again, and only a second such
        // result starts the countdown.
        if (covered && known != m_outside.cend() && *known > 0) {
            outside.insert(p, *known - 1);
        } else if (covered) {
            std::snprintf(name, sizeof name, "%ld/cgroup", pid);
            // The process is left out of both maps, so it is looked at afresh if it appears in the
            // next scan.
            if (!ShortRead::at(procFd, name, text))
                continue;
            const auto path =
                ProcessStatParser::unifiedPath(QByteArrayView(text.data(), text.size()));
            if (path && covered(*path)) {
                passedOver.insert(p, passOverScans);
                continue;
            }
            // A launcher moves a new process into its scope at once; one
            // outside at two scans in a row stays there.
            outside.insert(p, known != m_outside.cend() ? passOverScans : 0);
        }
        std::snprintf(name, sizeof name, "%ld/stat", pid);
        if (!ShortRead::at(procFd, name, text))
            continue;
        const auto stat = ProcessStatParser::stat(QByteArrayView(text.data(), text.size()));
        if (stat && stat->kernelThread)
            passedOver.insert(p, passOverScans);
        if (!stat || stat->kernelThread)
            continue;
        // Processes with the same name share one sum, which starts at zero.
        Sum& sum = sums[stat->name];
        sum.ticks += stat->ticks;
        sum.pages += stat->residentPages;
    }
    ::closedir(dir);
    // Replaced only after the loop, since the lookups above need the previous scan's counts.
    m_passedOver = std::move(passedOver);
    m_outside = std::move(outside);

    QList<GroupReading> groups;
    groups.reserve(sums.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        GroupReading group;
        group.key = "exe:" + it.key();
        group.kind = GroupKind::Process;
        group.name = QString::fromUtf8(it.key());
        group.readAt = now;
        // 250 ticks of 10000 microseconds give 2500000. The sum covers the processes found in this
        // scan, so it can fall when one of them ends.
        group.cpuMicroseconds = it->ticks * m_microsecondsPerTick;
        group.memoryBytes = it->pages * m_pageSize;
        const auto none =
            ReadingFailure::missing(QStringLiteral("Not counted for single processes"));
        group.readBytes = none;
        group.writtenBytes = none;
        group.cpuStallMicroseconds = none;
        group.memoryStallMicroseconds = none;
        group.ioStallMicroseconds = none;
        groups.append(std::move(group));
    }
    return groups;
}
