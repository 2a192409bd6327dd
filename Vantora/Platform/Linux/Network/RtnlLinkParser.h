// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "InterfaceCounterTable.h"
#include "NetlinkDump.h"
#include "RtnlLinkName.h"

#include <QByteArrayView>

#include <cstddef>
#include <optional>

// Reads the kernel's reply to one RTM_GETLINK dump request on a
// NETLINK_ROUTE socket: netlink messages, one RTM_NEWLINK a link, ended by
// NLMSG_DONE and split over as many datagrams as the kernel chose.
//
// Of each link it takes the name (IFLA_IFNAME), the bytes received and sent
// from the 64-bit statistics (IFLA_STATS64), or from the 32-bit ones
// (IFLA_STATS) for a link that lacks those, and whether a device is behind
// it: a link whose IFLA_LINKINFO names a kind (bridge, veth, tun, wireguard,
// bond, vlan, dummy, ifb...) is one that software made. Links without a
// name or without statistics are skipped; names are kept, summed and left
// out as InterfaceCounterTable does. Messages that answer another request
// (another sequence number) are passed over.
//
// The reply fails as a whole when a message or attribute is shorter than its
// header or longer than what holds it, when a name lacks its terminating
// NUL or statistics are cut short, and on an error message, an overrun, a
// dump the kernel marks as interrupted (links may be missing or doubled)
// or an NLMSG_DONE that carries an error.
class RtnlLinkParser
{
public:
    using Progress = NetlinkDump::Progress;

    explicit RtnlLinkParser(quint32 sequence) : m_dump(sequence) {}

    // Takes the next datagram of the reply; several back to back read the
    // same, since no message straddles two. Once the reply is done or has
    // failed, what follows is ignored.
    Progress add(QByteArrayView datagram);
    // The links' counters once the reply is done; empty before that or
    // after a failure.
    InterfaceCounters take();
    // The links with a name and their interface indexes, once the reply is
    // done: what reads a statistics dump (RtnlStatsParser) names them by.
    // Empty before that or after a failure.
    RtnlLinkNames takeNames();

    // A whole reply at once: the counters, or nothing when it fails or stops
    // before its NLMSG_DONE.
    static std::optional<InterfaceCounters> parse(QByteArrayView reply, quint32 sequence);

private:
    Progress fail();
    // The payload of one RTM_NEWLINK message; false when it is malformed.
    bool addLink(const char* payload, std::size_t size);

    NetlinkDump m_dump;
    InterfaceCounterTable m_table;
    RtnlLinkNames m_names;
};
