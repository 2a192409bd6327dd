// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "InterfaceCounterTable.h"
#include "NetlinkDump.h"
#include "RtnlLinkName.h"

#include <QByteArrayView>

#include <cstddef>
#include <optional>

// Reads the kernel's reply to one RTM_GETSTATS dump request for the links'
// 64-bit statistics (IFLA_STATS_LINK_64): one RTM_NEWSTATS message a link,
// carrying its interface index and its counters but not its name, which
// comes from an earlier link dump (RtnlLinkParser::takeNames). Such a dump
// costs the kernel a fraction of a link dump, which fills in every
// attribute of every link.
//
// Names are kept, summed and left out as InterfaceCounterTable does. A link
// whose index the names do not hold is counted as unknown (it came after
// the link dump): the caller then dumps the links again. The reply fails as
// NetlinkDump says, and when a message is shorter than its header or its
// statistics are cut short; a link without 64-bit statistics is left out.
class RtnlStatsParser
{
public:
    using Progress = NetlinkDump::Progress;

    RtnlStatsParser(quint32 sequence, const RtnlLinkNames& names) : m_dump(sequence), m_names(names)
    {
        m_table.reserve(names.size());
    }

    // Takes the next datagram of the reply (see NetlinkDump::add).
    Progress add(QByteArrayView datagram);
    // The links' counters once the reply is done; empty before that or
    // after a failure.
    InterfaceCounters take();
    // How many links the reply gave statistics of, and how many of those
    // the names did not hold.
    qsizetype links() const { return m_links; }
    qsizetype unknownLinks() const { return m_unknown; }

    // A whole reply at once: the counters, or nothing when it fails, stops
    // before its NLMSG_DONE or names a link that the names do not hold.
    static std::optional<InterfaceCounters> parse(QByteArrayView reply, quint32 sequence,
                                                  const RtnlLinkNames& names);

    // What one RTM_NEWSTATS message says: the link's index, and its bytes
    // received and sent when it carries 64-bit statistics.
    struct LinkStatistics
    {
        int index = 0;
        std::optional<quint64> rx;
        std::optional<quint64> tx;
    };
    // Reads one message's payload; false when it is malformed (shorter than
    // its header, an attribute cut short).
    static bool readLink(const char* payload, std::size_t size, LinkStatistics& out);

private:
    bool addLink(const char* payload, std::size_t size);

    NetlinkDump m_dump;
    const RtnlLinkNames& m_names;
    InterfaceCounterTable m_table;
    qsizetype m_links = 0;
    qsizetype m_unknown = 0;
};
