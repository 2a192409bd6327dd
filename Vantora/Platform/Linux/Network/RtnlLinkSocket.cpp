// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RtnlLinkSocket.h"

#include "RtnlLinkParser.h"
#include "RtnlStatsParser.h"
#include "RtnlStatsReplies.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/if_link.h>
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

// countersOf() sends this many requests a datagram at most, so that their
// answers fit in the socket's receive buffer.
constexpr qsizetype requestsPerDatagram = 32;

// After this many statistics dumps in a row fail (a kernel without them,
// say), every dump asks for the links.
constexpr int statisticsFailuresAllowed = 3;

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
    if (!m_names.isEmpty() && !linksChanged() && m_statisticsFailures < statisticsFailuresAllowed) {
        if (std::optional<InterfaceCounters> counters = dumpStatistics())
            return counters;
        if (m_fd < 0 && !open())
            return std::nullopt;
    }
    return dumpLinks();
}

std::optional<InterfaceCounters> RtnlLinkSocket::countersOf(const QSet<QString>& names)
{
    if (m_fd < 0 || m_names.isEmpty())
        return std::nullopt;
    if (linksChanged()) {
        forgetNames();
        return std::nullopt;
    }
    if (m_indexes.isEmpty()) {
        for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
            m_indexes[it->name].append(it.key());
    }
    QList<int> indexes;
    for (const QString& name : names) {
        const auto found = m_indexes.constFind(name);
        if (found != m_indexes.cend())
            indexes += found.value();
    }

    InterfaceCounters counters;
    struct Request
    {
        nlmsghdr header;
        if_stats_msg body;
    };
    static_assert(sizeof(Request) == NLMSG_LENGTH(sizeof(if_stats_msg)));
    Request batch[requestsPerDatagram];
    for (qsizetype from = 0; from < indexes.size(); from += requestsPerDatagram) {
        const QList<int> part = indexes.mid(from, requestsPerDatagram);
        const quint32 first = m_sequence + 1;
        for (qsizetype i = 0; i < part.size(); ++i) {
            Request& r = batch[i];
            r = {};
            r.header.nlmsg_len = sizeof(Request);
            r.header.nlmsg_type = RTM_GETSTATS;
            r.header.nlmsg_flags = NLM_F_REQUEST;
            r.header.nlmsg_seq = ++m_sequence;
            r.body.family = AF_UNSPEC;
            r.body.ifindex = static_cast<quint32>(part[i]);
            r.body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
        }
        RtnlStatsReplies replies(first, part, m_names);
        if (!send(batch, sizeof(Request) * static_cast<std::size_t>(part.size())) ||
            !receive(replies))
            return std::nullopt;
        const InterfaceCounters some = replies.take();
        for (auto it = some.cbegin(); it != some.cend(); ++it) {
            ByteCounters& c = counters[it.key()];
            c.rx += it->rx;
            c.tx += it->tx;
            c.physical = c.physical || it->physical;
        }
    }
    return counters;
}

std::optional<InterfaceCounters> RtnlLinkSocket::dumpStatistics()
{
    if_stats_msg body = {};
    body.family = AF_UNSPEC;
    body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    RtnlStatsParser reply(m_sequence + 1, m_names);
    if (!request(RTM_GETSTATS, &body, sizeof body, reply)) {
        ++m_statisticsFailures;
        return std::nullopt;
    }
    m_statisticsFailures = 0;
    // A link the names lack, or one fewer than they hold: the links changed
    // without a word heard of it. Ask for them.
    if (reply.unknownLinks() > 0 || reply.links() != m_names.size())
        return std::nullopt;
    return reply.take();
}

std::optional<InterfaceCounters> RtnlLinkSocket::dumpLinks()
{
    forgetNames();
    ifinfomsg body = {};
    body.ifi_family = AF_UNSPEC;
    RtnlLinkParser reply(m_sequence + 1);
    if (!request(RTM_GETLINK, &body, sizeof body, reply))
        return std::nullopt;
    // Statistics dumps can name the links only while a change of them is
    // heard of.
    if (m_events >= 0)
        m_names = reply.takeNames();
    return reply.take();
}

template <typename Parser>
bool RtnlLinkSocket::request(quint16 type, const void* body, std::size_t bodySize, Parser& parser)
{
    const quint32 sequence = ++m_sequence;
    struct
    {
        nlmsghdr header;
        char body[32];
    } request = {};
    const std::size_t size = NLMSG_LENGTH(bodySize);
    request.header.nlmsg_len = static_cast<quint32>(size);
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    std::memcpy(request.body, body, std::min(bodySize, sizeof request.body));
    return send(&request, size) && receive(parser);
}

bool RtnlLinkSocket::send(const void* data, std::size_t size)
{
    sockaddr_nl kernel = {};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent = 0;
    do {
        sent = ::sendto(m_fd, data, size, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(size)) {
        close();
        return false;
    }
    return true;
}

template <typename Parser> bool RtnlLinkSocket::receive(Parser& parser)
{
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
        switch (parser.add(QByteArrayView(m_buffer.get(), received))) {
        case NetlinkDump::Progress::Done:
            return true;
        case NetlinkDump::Progress::Failed:
            close();
            return false;
        case NetlinkDump::Progress::NeedMore:
            break;
        }
    }
    close();
    return false;
}

bool RtnlLinkSocket::linksChanged()
{
    if (m_events < 0)
        return true;
    bool changed = false;
    for (;;) {
        const ssize_t received = ::recv(m_events, m_buffer.get(), m_bufferSize, MSG_DONTWAIT);
        if (received > 0 || (received < 0 && errno == ENOBUFS)) {
            changed = true; // an announcement, or more than the socket kept
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return changed;
        ::close(m_events); // broken: stop listening
        m_events = -1;
        return true;
    }
}

bool RtnlLinkSocket::open()
{
    forgetNames();
    // Listening first: a change after it is heard of even when it comes
    // during the link dump that names the links.
    m_events = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (m_events >= 0) {
        sockaddr_nl groups = {};
        groups.nl_family = AF_NETLINK;
        groups.nl_groups = RTMGRP_LINK;
        if (::bind(m_events, reinterpret_cast<sockaddr*>(&groups), sizeof groups) != 0) {
            ::close(m_events);
            m_events = -1;
        }
    }
    m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_fd < 0) {
        close();
        return false;
    }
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
    if (m_events >= 0)
        ::close(m_events);
    m_fd = -1;
    m_events = -1;
    forgetNames();
}

void RtnlLinkSocket::forgetNames()
{
    m_names.clear();
    m_indexes.clear();
}
