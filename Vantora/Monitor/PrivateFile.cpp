// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivateFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the error number as an argument, so a caller can save errno before a cleanup call
// overwrites it.
QString reason(int error)
{
    return qt_error_string(error);
}

// Link can come only from a mode taken without following links, as by lstat; stat would describe
// the target instead.
PrivateFile::Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return PrivateFile::Kind::Regular;
    if (S_ISLNK(mode))
        return PrivateFile::Kind::Link;
    return PrivateFile::Kind::Other;
}

// Closes a descriptor as its owner goes.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes it now; false (errno set) if that reported an error.
    bool close()
    {
        const int fd = m_fd;
        // Cleared before the close, and even if that fails, so the destructor doesn't close the
        // number again after it may have gone to another open file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Makes the folder and those above it that are missing, each 0700.
bool makeFolder(const QByteArray& folder)
{
    // The deepest folder is tried first, and only ENOENT leads upwards. With just /a there, /a/b/c
    // fails, the recursive call makes /a/b, and the last mkdir then makes c. EEXIST doesn't prove
    // a folder; write finds that out when it opens it with O_DIRECTORY.
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    const qsizetype slash = folder.lastIndexOf('/');
    // Ends the recursion at a name with no slash, or with only the root above it.
    if (slash <= 0 || !makeFolder(folder.left(slash)))
        return false;
    return ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // A write of zero bytes sets no errno; without one the caller would report a stale
            // reason.
            errno = ENOSPC;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// The new files of writes that never ended (the process killed): older
// than a minute, which no write takes. A newer one may be another
// instance's, still being written.
void removeLeftovers(int dir, const QByteArray& name)
{
    // closedir also closes the descriptor that fdopendir took over, so the listing gets a
    // duplicate and the caller's stays open.
    const int fd = ::dup(dir);
    if (fd < 0)
        return;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    // Must match the names write makes: for "notes" the prefix is ".notes.".
    const QByteArray prefix = '.' + name + '.';
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!QByteArrayView(entry->d_name).startsWith(prefix))
            continue;
        struct stat st
        {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime < now - 60)
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace

PrivateFile::Kind PrivateFile::kindOf(const QString& path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    return kindOfMode(st.st_mode);
}

PrivateFile::Reading PrivateFile::read(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    Reading out;
    struct stat st
    {};
    if (::lstat(name.constData(), &st) != 0) {
        // A missing file returns the default, Missing with no problem. Other errors count as
        // Regular with a reason, so that a file that can't be examined isn't taken for an absent
        // one.
        if (errno != ENOENT) {
            out.kind = Kind::Regular;
            out.problem = reason(errno);
        }
        return out;
    }
    out.kind = kindOfMode(st.st_mode);
    if (out.kind == Kind::Link) {
        out.problem = QStringLiteral("it is a link, which is not followed");
        return out;
    }
    if (out.kind == Kind::Other) {
        out.problem = S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder")
                                          : QStringLiteral("it is not a regular file");
        return out;
    }
    // Non-blocking and not through a link, should the name have changed
    // since: nothing opened here can hang the start.
    Descriptor fd(
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        out.problem =
            errno == ELOOP ? QStringLiteral("it is a link, which is not followed") : reason(errno);
        return out;
    }
    // Checks the opened file itself, which may not be the one lstat saw; the size used below comes
    // from here too.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        out.kind = Kind::Other;
        out.problem = QStringLiteral("it is not a regular file");
        return out;
    }
    if (st.st_size > limit) {
        out.problem = QStringLiteral("too large");
        return out;
    }
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::read(fd.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.problem = reason(errno);
            return out;
        }
        // The file shrank since fstat; the unfilled rest is cut off below. If it grew, the extra
        // bytes aren't read, so the limit holds.
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    // Set only on success: an empty file gives an empty array, a failure gives no value.
    out.bytes = std::move(bytes);
    return out;
}

QString PrivateFile::write(const QString& path, QByteArrayView bytes)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    if (!makeFolder(folder))
        return reason(errno);
    // The later steps work relative to this descriptor, so they stay in the same folder even if
    // its path is renamed meanwhile.
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return reason(errno);
    // The folder holds what the file holds: its user's alone.
    struct stat st
    {};
    // A folder of 0755 is narrowed, one of 01777 is not. The result isn't checked: failing to
    // narrow doesn't stop the write.
    if (::fstat(dir.get(), &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & S_ISVTX) &&
        (st.st_mode & 0777) != 0700)
        ::fchmod(dir.get(), 0700);
    if (::fstatat(dir.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("it is a folder");
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return QStringLiteral("it is not a regular file");
    }

    removeLeftovers(dir.get(), name);

    QByteArray temporary;
    int fd = -1;
    // O_EXCL makes a taken name fail with EEXIST, which alone is worth another random name; other
    // errors end the write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(dir.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return reason(errno);
    }
    if (fd < 0)
        return reason(EEXIST);
    Descriptor file(fd);
    const auto fail = [&] {
        // Saved first, as unlinkat may change errno.
        const int error = errno;
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return reason(error);
    };
    // 0600 whatever the umask.
    if (::fchmod(file.get(), 0600) != 0 || !writeAll(file.get(), bytes))
        return fail();
    // A full disk may show only here; a file system that cannot sync says
    // EINVAL, which leaves nothing unwritten.
    if (::fsync(file.get()) != 0 && errno != EINVAL)
        return fail();
    // Closed before the rename, since close can still report a failed write while the old file is
    // in place.
    if (!file.close())
        return fail();
    if (::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0)
        return fail();
    ::fsync(dir.get());
    return {};
}

QString PrivateFile::rename(const QString& path, const QString& to)
{
    // Makes no folder and syncs nothing, unlike write; between file systems it fails with EXDEV.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(to).constData()) != 0)
        return reason(errno);
    return {};
}
