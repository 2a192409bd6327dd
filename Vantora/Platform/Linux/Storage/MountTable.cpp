#include "MountTable.h"

#include "MountInfoParser.h"
#include "ProcFile.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

MountTable::MountTable() : m_fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}

MountTable::~MountTable()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QStringList> MountTable::dataFileSystems()
{
    if (m_fd < 0)
        return std::nullopt;
    if (m_read) {
        pollfd watch{m_fd, POLLPRI, 0};
        int n = 0;
        do
            n = ::poll(&watch, 1, 0);
        while (n < 0 && errno == EINTR);
        // Without an answer, read again rather than keep a stale list.
        if (n == 0 || (n > 0 && !(watch.revents & (POLLPRI | POLLERR))))
            return m_fileSystems;
    }
    ProcFile::Text text;
    m_read = ProcFile::readFrom(m_fd, text);
    m_fileSystems =
        m_read ? MountInfoParser::dataFileSystems(QByteArrayView(text.constData(), text.size()))
               : std::nullopt;
    if (!m_fileSystems)
        m_read = false;
    return m_fileSystems;
}
