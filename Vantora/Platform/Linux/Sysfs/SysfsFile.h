// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ProcFile.h"

#include <QByteArray>

// A sysfs attribute (or another file the kernel makes whole at each read
// from offset 0: a uevent, a descriptor's fdinfo) kept open and read with
// one pread() a call: the kernel hands such a file out whole, so a read
// that leaves room in the buffer has reached its end, and no second read is
// made to see it. Only a file that fills the buffer is read on to its end.
class SysfsFile
{
public:
    // Opens path; when that fails, each read() tries to open it again.
    explicit SysfsFile(QByteArray path);
    ~SysfsFile();
    SysfsFile(const SysfsFile&) = delete;
    SysfsFile& operator=(const SysfsFile&) = delete;

    // As ProcFile::read().
    bool read(ProcFile::Text& text, int* error = nullptr) const;
    const QByteArray& path() const { return m_path; }

private:
    const QByteArray m_path;
    int m_fd;
};
