// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ProcFile.h"

// Reads a small kernel text file that the kernel writes in one piece
// (sysfs attributes, cgroup files, /proc/PID/stat and /proc/PID/cgroup,
// made by seq_file, which fills a read to its size or to the end): a read that does not fill
// the buffer has all of it, so one read call is enough where ProcFile
// makes a second to see the end. A longer text is read on to its end.
class ShortRead
{
public:
    // The file name relative to dirFd (or a whole path with AT_FDCWD).
    static bool at(int dirFd, const char* name, ProcFile::Text& text, int* error = nullptr);
    // An open file, from offset 0.
    static bool from(int fd, ProcFile::Text& text, int* error = nullptr);
};
