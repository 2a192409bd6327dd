#pragma once

#include "DiskReading.h"

// Size and free space of the file system that holds a path, from
// statvfs(). Free space is what an unprivileged user may still write (the
// blocks reserved for root are not free), as df shows it.
class FileSystemQuery
{
public:
    // On failure, the system's description of the error.
    static DiskReading sizesOf(const char* path);
};
