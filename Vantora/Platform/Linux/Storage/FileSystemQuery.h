// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DiskReading.h"

// Size, free and available space of the file system that holds a path,
// from statvfs(): f_blocks, f_bfree and f_bavail in fragments of f_frsize
// bytes, the figures df works out its Size, Used and Avail from.
class FileSystemQuery
{
public:
    // On failure, the system's description of the error alone: the line
    // that a failed query prints carries it as it is.
    static Reading<DiskReading> sizesOf(const char* path);
};
