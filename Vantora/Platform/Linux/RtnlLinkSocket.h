#pragma once

#include "ByteCounters.h"

#include <memory>
#include <optional>

// The links and their byte counters from the kernel's routing socket: one
// RTM_GETLINK dump request, then its reply, read to the end (RtnlLinkParser
// reads it). The socket opens on the first dump and stays open for the next
// ones. After anything goes wrong it is closed, so that nothing of a broken
// reply is left to read, and the next dump opens a fresh one. One thread at
// a time.
class RtnlLinkSocket
{
public:
    RtnlLinkSocket();
    ~RtnlLinkSocket();

    RtnlLinkSocket(const RtnlLinkSocket&) = delete;
    RtnlLinkSocket& operator=(const RtnlLinkSocket&) = delete;

    // The counters of every link, or nothing when the socket can't be opened,
    // the request can't be sent or the reply is broken, cut short or late.
    std::optional<InterfaceCounters> dump();

private:
    bool open();
    void close();

    int m_fd = -1;
    quint32 m_sequence = 0;
    std::size_t m_bufferSize;
    std::unique_ptr<char[]> m_buffer;
};
