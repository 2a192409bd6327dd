// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SysfsFile.h"

#include "ShortRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

// Holds one descriptor from construction to destruction, so a read needs no open of its own; when
// the open failed, each read goes through ProcFile by path instead.
SysfsFile::SysfsFile(QByteArray path)
    : m_path(std::move(path)), m_fd(::open(m_path.constData(), O_RDONLY | O_CLOEXEC))
{}

SysfsFile::~SysfsFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SysfsFile::read(ProcFile::Text& text, int* error) const
{
    if (m_fd < 0)
        return ProcFile::read(m_path.constData(), text, error);
    return ShortRead::from(m_fd, text, error);
}
