#include "ProcFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool ProcFile::read(const char* path, Text& text)
{
    text.clear();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = true;
    for (;;) {
        if (text.size() == text.capacity())
            text.reserve(text.capacity() * 2);
        const qsizetype filled = text.size();
        text.resize(text.capacity()); // chars: the new room is left as it is
        const ssize_t n =
            ::read(fd, text.data() + filled, static_cast<std::size_t>(text.size() - filled));
        text.resize(filled + (n > 0 ? n : 0));
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        ok = n == 0;
        break;
    }
    ::close(fd);
    return ok;
}
