#pragma once

#include <QStringList>

#include <optional>

// The data file systems of /proc/self/mountinfo, read again only when the
// mounts changed. The file is kept open: poll() on it reports a change to
// the process's mounts as POLLPRI, once per change per open file, so a call
// costs one poll() while nothing was mounted or unmounted. Not thread-safe.
class MountTable
{
public:
    MountTable();
    ~MountTable();
    MountTable(const MountTable&) = delete;
    MountTable& operator=(const MountTable&) = delete;

    // The mount points as MountInfoParser lists them, or nothing when the
    // file can't be read or parsed.
    std::optional<QStringList> dataFileSystems();

private:
    int m_fd;
    bool m_read = false;
    std::optional<QStringList> m_fileSystems;
};
