#pragma once

#include "DiskReading.h"

// Size, free and available space of the file system that holds a path,
// from statvfs(): f_blocks, f_bfree and f_bavail in fragments of f_frsize
// bytes, the figures df works out its Size, Used and Avail from.
class FileSystemQuery
{
public:
    // On failure, the system's description of the error.
    static DiskReading sizesOf(const char* path);
};
