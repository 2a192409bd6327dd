// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QVarLengthArray>

// Reads a whole kernel text file such as /proc/stat. Those files report a
// size of 0, so the text is read until end of file. It lands in a buffer on
// the caller's stack that moves to the heap only when the file outgrows it
// (machines with hundreds of processors).
//
// An object keeps its file open and reads it again from the start with
// pread() each time: the kernel makes the text anew for every read from
// offset 0, and one open and close a second less is saved. pread() moves no
// file offset, so threads may read through one object at once.
class ProcFile
{
public:
    using Text = QVarLengthArray<char, 16 * 1024>;

    // Opens path; when that fails, each read() tries to open it again.
    explicit ProcFile(QByteArray path);
    ~ProcFile();
    ProcFile(const ProcFile&) = delete;
    ProcFile& operator=(const ProcFile&) = delete;

    // Replaces text with the file's current content; false when the file
    // cannot be opened or read, with the reason (an errno value) in error
    // when one is given.
    bool read(Text& text, int* error = nullptr) const;
    const QByteArray& path() const { return m_path; }

    // Opens, reads and closes path.
    static bool read(const char* path, Text& text, int* error = nullptr);
    // Reads an open kernel file from offset 0 to its end.
    static bool readFrom(int fd, Text& text, int* error = nullptr);

private:
    const QByteArray m_path;
    int m_fd;
};
