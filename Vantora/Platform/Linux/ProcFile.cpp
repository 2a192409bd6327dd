// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

// Reads a whole file into a caller's buffer, from a descriptor kept open or by path. If the
// constructor could not open the file, m_fd stays negative and each read() opens the path again,
// so a file that appears later is found and the error is current. Both ways end in readFrom(),
// which uses pread() from offset 0 and so neither needs nor moves the file position.
ProcFile::ProcFile(QByteArray path)
    : m_path(std::move(path)), m_fd(::open(m_path.constData(), O_RDONLY | O_CLOEXEC))
{}

ProcFile::~ProcFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProcFile::read(Text& text, int* error) const
{
    if (m_fd < 0)
        return read(m_path.constData(), text, error);
    return readFrom(m_fd, text, error);
}

bool ProcFile::read(const char* path, Text& text, int* error)
{
    text.clear();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    const bool ok = readFrom(fd, text, error);
    ::close(fd);
    return ok;
}

bool ProcFile::readFrom(int fd, Text& text, int* error)
{
    text.clear();
    for (;;) {
        if (text.size() == text.capacity())
            text.reserve(text.capacity() * 2);
        const qsizetype filled = text.size();
        text.resize(text.capacity()); // chars: the new room is left as it is
        const ssize_t n = ::pread(fd, text.data() + filled,
                                  static_cast<std::size_t>(text.size() - filled), filled);
        // Cut back to the bytes really read, so that the size is also the next offset.
        text.resize(filled + (n > 0 ? n : 0));
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = errno;
            // A failure midway leaves no partial text behind.
            text.clear();
        }
        // Only the end of the file is success; an empty file succeeds with empty text.
        return n == 0;
    }
}
