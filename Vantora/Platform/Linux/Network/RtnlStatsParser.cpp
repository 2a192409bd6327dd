// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RtnlStatsParser.h"

#include <linux/if_link.h>
#include <linux/rtnetlink.h>

// Joins statistics that carry only an interface index to names from an earlier link dump.
// NetlinkDump splits the datagram, addLink() has readLink() decode each RTM_NEWSTATS payload, then
// looks its index up. The names are held by reference, so that map must outlive the parser. An
// unknown index does not fail the reply, so callers of add() check unknownLinks() themselves.
RtnlStatsParser::Progress RtnlStatsParser::add(QByteArrayView datagram)
{
    const Progress progress =
        m_dump.add(datagram, [this](quint16 type, const char* payload, std::size_t size) {
            return type != RTM_NEWSTATS || addLink(payload, size);
        });
    if (progress == Progress::Failed)
        m_table.take();
    return progress;
}

InterfaceCounters RtnlStatsParser::take()
{
    if (m_dump.progress() != Progress::Done)
        return {};
    return m_table.take();
}

std::optional<InterfaceCounters> RtnlStatsParser::parse(QByteArrayView reply, quint32 sequence,
                                                        const RtnlLinkNames& names)
{
    RtnlStatsParser parser(sequence, names);
    if (parser.add(reply) != Progress::Done || parser.unknownLinks() > 0)
        return std::nullopt;
    return parser.take();
}

bool RtnlStatsParser::readLink(const char* payload, std::size_t size, LinkStatistics& out)
{
    constexpr std::size_t statsHeaderSize = NLMSG_ALIGN(sizeof(if_stats_msg));
    if (size < statsHeaderSize)
        return false;
    // Clearing first leaves rx and tx empty when the attribute is absent, which differs from
    // counters of zero.
    out = {};
    out.index = static_cast<int>(NetlinkDump::load<if_stats_msg>(payload).ifindex);
    const auto visit = [&](unsigned type, const char* data, std::size_t length) {
        if (type != IFLA_STATS_LINK_64)
            return true;
        if (length < offsetof(rtnl_link_stats64, tx_bytes) + sizeof(__u64))
            return false;
        out.rx = NetlinkDump::load<__u64>(data + offsetof(rtnl_link_stats64, rx_bytes));
        out.tx = NetlinkDump::load<__u64>(data + offsetof(rtnl_link_stats64, tx_bytes));
        return true;
    };
    return NetlinkDump::forEachAttribute(payload + statsHeaderSize, payload + size, visit);
}

bool RtnlStatsParser::addLink(const char* payload, std::size_t size)
{
    LinkStatistics link;
    if (!readLink(payload, size, link))
        return false;
    // Such a link enters neither count.
    if (!link.rx)
        return true;

    // Counted before the lookup, so links() includes unknown ones: names for 1 and 2 with
    // statistics for 1, 2 and 5 give links() 3 and unknownLinks() 1.
    ++m_links;
    const auto found = m_names.constFind(link.index);
    if (found == m_names.cend()) {
        ++m_unknown;
        return true;
    }
    m_table.addText(found->name, *link.rx, *link.tx, found->physical);
    return true;
}
