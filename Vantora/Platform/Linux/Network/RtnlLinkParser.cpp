// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RtnlLinkParser.h"

#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <utility>

// Fills two results side by side from a link dump: a table of byte counters and a map from
// interface index to name. NetlinkDump splits each datagram and calls back into addLink() for
// every RTM_NEWLINK, which gathers the attributes in locals and stores the link only once all of
// them have been read. Neither result can be taken until add() has returned Done, and a failure
// drops both.
RtnlLinkParser::Progress RtnlLinkParser::add(QByteArrayView datagram)
{
    const Progress progress =
        m_dump.add(datagram, [this](quint16 type, const char* payload, std::size_t size) {
            // Other message types count as handled, since returning false would fail the whole
            // reply.
            return type != RTM_NEWLINK || addLink(payload, size);
        });
    if (progress == Progress::Failed)
        fail();
    return progress;
}

InterfaceCounters RtnlLinkParser::take()
{
    if (m_dump.progress() != Progress::Done)
        return {};
    return m_table.take();
}

RtnlLinkNames RtnlLinkParser::takeNames()
{
    if (m_dump.progress() != Progress::Done)
        return {};
    return std::exchange(m_names, {});
}

std::optional<InterfaceCounters> RtnlLinkParser::parse(QByteArrayView reply, quint32 sequence)
{
    RtnlLinkParser parser(sequence);
    if (parser.add(reply) != Progress::Done)
        return std::nullopt;
    return parser.take();
}

RtnlLinkParser::Progress RtnlLinkParser::fail()
{
    m_table.take();
    m_names.clear();
    return m_dump.fail();
}

bool RtnlLinkParser::addLink(const char* payload, std::size_t size)
{
    constexpr std::size_t linkHeaderSize = NLMSG_ALIGN(sizeof(ifinfomsg));
    if (size < linkHeaderSize)
        return false;

    QByteArrayView name;
    // Attributes may come in any order, so both widths are kept and the choice between them waits
    // until the walk is over.
    std::optional<quint64> rx64, tx64, rx32, tx32;
    bool madeBySoftware = false;
    const int index = NetlinkDump::load<ifinfomsg>(payload).ifi_index;
    const auto visitLinkInfo = [&](unsigned type, const char* data, std::size_t length) {
        if (type == IFLA_INFO_KIND && length > 0 && data[0] != '\0')
            madeBySoftware = true;
        return true;
    };
    const auto visitLink = [&](unsigned type, const char* data, std::size_t length) {
        switch (type) {
        case IFLA_IFNAME: {
            const auto* nul = static_cast<const char*>(std::memchr(data, '\0', length));
            if (!nul)
                return false;
            // The view points into the datagram, so it is decoded to a QString before this call
            // returns.
            name = QByteArrayView(data, nul - data);
            return true;
        }
        case IFLA_STATS64:
            // Only the fields up to tx_bytes must be there: 24 bytes before it plus its own 8 make
            // 32, so structures of different lengths are accepted.
            if (length < offsetof(rtnl_link_stats64, tx_bytes) + sizeof(__u64))
                return false;
            rx64 = NetlinkDump::load<__u64>(data + offsetof(rtnl_link_stats64, rx_bytes));
            tx64 = NetlinkDump::load<__u64>(data + offsetof(rtnl_link_stats64, tx_bytes));
            return true;
        case IFLA_STATS:
            if (length < offsetof(rtnl_link_stats, tx_bytes) + sizeof(__u32))
                return false;
            rx32 = NetlinkDump::load<__u32>(data + offsetof(rtnl_link_stats, rx_bytes));
            tx32 = NetlinkDump::load<__u32>(data + offsetof(rtnl_link_stats, tx_bytes));
            return true;
        case IFLA_LINKINFO:
            return NetlinkDump::forEachAttribute(data, data + length, visitLinkInfo);
        default:
            return true;
        }
    };
    if (!NetlinkDump::forEachAttribute(payload + linkHeaderSize, payload + size, visitLink))
        return false;

    const QString text = QString::fromUtf8(name);
    // Each case sets rx and tx together, so testing rx vouches for both.
    if (rx64)
        m_table.addText(text, *rx64, *tx64, !madeBySoftware);
    else if (rx32)
        m_table.addText(text, *rx32, *tx32, !madeBySoftware);
    // A link without statistics is still recorded here, by its index.
    if (!text.isEmpty())
        m_names.insert(index, RtnlLinkName{text, !madeBySoftware});
    return true;
}
