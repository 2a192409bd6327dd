// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShortRead.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool ShortRead::at(int dirFd, const char* name, ProcFile::Text& text, int* error)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        text.clear();
        return false;
    }
    const bool ok = from(fd, text, error);
    ::close(fd);
    return ok;
}

bool ShortRead::from(int fd, ProcFile::Text& text, int* error)
{
    // Opens the whole capacity to the read, at least 16384 bytes; the size is cut back to what
    // arrived below.
    text.resize(text.capacity());
    ssize_t n;
    do
        n = ::pread(fd, text.data(), std::size_t(text.size()), 0);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (error)
            *error = errno;
        text.clear();
        return false;
    }
    // A full buffer can't be told from a cut text: 16384 bytes read into 16384 go on to
    // readFrom(), which starts over from offset 0.
    if (n < text.size()) {
        text.resize(n);
        return true;
    }
    return ProcFile::readFrom(fd, text, error);
}
