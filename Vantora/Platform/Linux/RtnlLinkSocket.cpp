#include "RtnlLinkSocket.h"

#include "RtnlLinkParser.h"

#include <algorithm>
#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// The kernel fills a dump's datagrams up to the size its reader asked for
// last, at most 32 KiB, unless one link needs more (a network card with
// many virtual functions, say); a datagram that did not fit tells how big
// it was and the buffer grows to that for the next dump, up to the largest.
constexpr std::size_t initialBufferSize = 32 * 1024;
constexpr std::size_t largestBufferSize = 4 * 1024 * 1024;

// A dump answers at once; a reply this late is given up on, so that the
// monitor's pass does not hang.
constexpr struct timeval replyTimeout = {1, 0};

struct Request
{
    nlmsghdr header;
    ifinfomsg link;
};

} // namespace

RtnlLinkSocket::RtnlLinkSocket() : m_bufferSize(initialBufferSize) {}

RtnlLinkSocket::~RtnlLinkSocket()
{
    close();
}

std::optional<InterfaceCounters> RtnlLinkSocket::dump()
{
    if (m_fd < 0 && !open())
        return std::nullopt;

    const quint32 sequence = ++m_sequence;
    Request request = {};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    request.link.ifi_family = AF_UNSPEC;
    sockaddr_nl kernel = {};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent = 0;
    do {
        sent = ::sendto(m_fd, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
                        sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof request)) {
        close();
        return std::nullopt;
    }

    RtnlLinkParser reply(sequence);
    for (;;) {
        sockaddr_nl from = {};
        iovec buffer = {m_buffer.get(), m_bufferSize};
        msghdr message = {};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &buffer;
        message.msg_iovlen = 1;
        // MSG_TRUNC: the length of the whole datagram, even if it did not fit.
        const ssize_t received = ::recvmsg(m_fd, &message, MSG_TRUNC);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            break; // an error, or no reply within the timeout
        if (static_cast<std::size_t>(received) > m_bufferSize) {
            m_bufferSize = std::min(static_cast<std::size_t>(received), largestBufferSize);
            m_buffer.reset();
            break;
        }
        if (from.nl_pid != 0)
            continue; // not from the kernel
        switch (reply.add(QByteArrayView(m_buffer.get(), received))) {
        case RtnlLinkParser::Progress::Done:
            return reply.take();
        case RtnlLinkParser::Progress::Failed:
            close();
            return std::nullopt;
        case RtnlLinkParser::Progress::NeedMore:
            break;
        }
    }
    close();
    return std::nullopt;
}

bool RtnlLinkSocket::open()
{
    m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_fd < 0)
        return false;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &replyTimeout, sizeof replyTimeout) != 0) {
        close();
        return false;
    }
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(m_bufferSize);
    return true;
}

void RtnlLinkSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
