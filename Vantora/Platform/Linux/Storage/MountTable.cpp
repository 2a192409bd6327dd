// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MountTable.h"

#include "ErrorText.h"
#include "MountInfoParser.h"
#include "ProcFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Members are initialised in the order the class declares them, so m_openError must stay declared
// after m_fd to see the errno that open() left.
MountTable::MountTable(const QByteArray& path)
    : m_path(path), m_fd(::open(path.constData(), O_RDONLY | O_CLOEXEC)),
      m_openError(m_fd < 0 ? errno : 0)
{}

MountTable::~MountTable()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Reading<QStringList> MountTable::dataFileSystems()
{
    if (std::optional<ReadingFailure> failure = refresh())
        return *std::move(failure);
    return m_fileSystems;
}

std::optional<bool> MountTable::isMountPoint(const QString& path)
{
    // A value from refresh() is a failure, so the kept set can't answer for the current mounts.
    if (refresh())
        return std::nullopt;
    return m_mountPoints.contains(QFile::encodeName(path));
}

std::optional<ReadingFailure> MountTable::refresh()
{
    if (m_fd < 0)
        return ReadingFailure::failed(ErrorText::of(m_path, m_openError));
    if (m_read) {
        pollfd watch{m_fd, POLLPRI, 0};
        int n = 0;
        do
            n = ::poll(&watch, 1, 0);
        while (n < 0 && errno == EINTR);
        // Without an answer, read again rather than keep a stale list.
        if (n == 0 || (n > 0 && !(watch.revents & (POLLPRI | POLLERR))))
            return std::nullopt;
    }
    ProcFile::Text text;
    // Cleared before the read because poll() reports a change only once: if reading or parsing
    // fails below, the next call skips poll() and reads again instead of taking the old lists for
    // current.
    m_read = false;
    int error = 0;
    if (!ProcFile::readFrom(m_fd, text, &error))
        return ReadingFailure::failed(ErrorText::of(m_path, error));
    const QByteArrayView view(text.constData(), text.size());
    std::optional<QStringList> fileSystems = MountInfoParser::dataFileSystems(view);
    std::optional<QSet<QByteArray>> mountPoints = MountInfoParser::mountPoints(view);
    if (!fileSystems || !mountPoints)
        return ReadingFailure::failed(QFile::decodeName(m_path) +
                                      QStringLiteral(": no mounts could be read from it"));
    // Replaced only once both have parsed, so the two lists come from the same text.
    m_fileSystems = *std::move(fileSystems);
    m_mountPoints = *std::move(mountPoints);
    m_read = true;
    return std::nullopt;
}
