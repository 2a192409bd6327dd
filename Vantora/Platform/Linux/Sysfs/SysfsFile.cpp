#include "SysfsFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

SysfsFile::SysfsFile(QByteArray path)
    : m_path(std::move(path)), m_fd(::open(m_path.constData(), O_RDONLY | O_CLOEXEC))
{}

SysfsFile::~SysfsFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SysfsFile::read(ProcFile::Text& text, int* error) const
{
    if (m_fd < 0)
        return ProcFile::read(m_path.constData(), text, error);
    text.resize(text.capacity());
    ssize_t n;
    do
        n = ::pread(m_fd, text.data(), static_cast<std::size_t>(text.size()), 0);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (error)
            *error = errno;
        text.clear();
        return false;
    }
    if (n < text.size()) {
        text.resize(n);
        return true;
    }
    return ProcFile::readFrom(m_fd, text, error);
}
