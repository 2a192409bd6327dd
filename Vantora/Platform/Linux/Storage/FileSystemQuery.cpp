#include "FileSystemQuery.h"

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace {

// strerror_r comes in two flavours: GNU's returns the text, POSIX's fills
// the buffer and returns 0.
[[maybe_unused]] const char* errorText(const char* result, const char*)
{
    return result;
}

[[maybe_unused]] const char* errorText(int result, const char* buffer)
{
    return result == 0 ? buffer : "Unknown error";
}

} // namespace

DiskReading FileSystemQuery::sizesOf(const char* path)
{
    struct statvfs fs = {};
    if (::statvfs(path, &fs) != 0) {
        const int error = errno;
        char buffer[256] = {};
        return DiskReading::failure(
            QString::fromLocal8Bit(errorText(strerror_r(error, buffer, sizeof buffer), buffer)));
    }
    const auto blockSize = static_cast<quint64>(fs.f_frsize);
    return DiskReading::sizes(static_cast<quint64>(fs.f_blocks) * blockSize,
                              static_cast<quint64>(fs.f_bfree) * blockSize,
                              static_cast<quint64>(fs.f_bavail) * blockSize);
}
