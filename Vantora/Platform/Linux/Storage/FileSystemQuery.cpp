// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileSystemQuery.h"

#include "ErrorText.h"

#include <cerrno>
#include <sys/statvfs.h>

Reading<DiskReading> FileSystemQuery::sizesOf(const char* path)
{
    struct statvfs fs = {};
    if (::statvfs(path, &fs) != 0)
        return DiskReading::failure(ErrorText::of(errno));
    // Widened before multiplying, so that the products are worked out in 64 bits whatever the
    // fields' width: 2,000,000 blocks of 4096 bytes make 8,192,000,000, more than 32 bits hold.
    const auto blockSize = static_cast<quint64>(fs.f_frsize);
    return DiskReading::sizes(static_cast<quint64>(fs.f_blocks) * blockSize,
                              static_cast<quint64>(fs.f_bfree) * blockSize,
                              static_cast<quint64>(fs.f_bavail) * blockSize);
}
