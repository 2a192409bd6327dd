// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

// Netlink messages built by hand, laid out as the kernel lays out its
// RTM_GETLINK and RTM_GETSTATS dump replies, for the cases no real dump shows. Every message
// and attribute comes padded to 4 bytes unless the test cuts it.
class RtnlMessages
{
public:
    static QByteArray attribute(quint16 type, const QByteArray& payload)
    {
        rtattr header = {};
        header.rta_len = static_cast<quint16>(RTA_LENGTH(payload.size()));
        header.rta_type = type;
        QByteArray out(reinterpret_cast<const char*>(&header), sizeof header);
        out += payload;
        return padded(out);
    }
    static QByteArray name(const QByteArray& name) { return attribute(IFLA_IFNAME, name + '\0'); }
    static QByteArray stats64(quint64 rx, quint64 tx)
    {
        rtnl_link_stats64 stats = {};
        stats.rx_bytes = rx;
        stats.tx_bytes = tx;
        stats.rx_packets = 7; // neighbours that must not be read
        stats.tx_packets = 9;
        return attribute(IFLA_STATS64, bytesOf(stats));
    }
    static QByteArray stats32(quint32 rx, quint32 tx)
    {
        rtnl_link_stats stats = {};
        stats.rx_bytes = rx;
        stats.tx_bytes = tx;
        stats.rx_packets = 7;
        stats.tx_packets = 9;
        return attribute(IFLA_STATS, bytesOf(stats));
    }
    // IFLA_LINKINFO holding IFLA_INFO_KIND, as the kernel nests it.
    static QByteArray kind(const QByteArray& kind)
    {
        return attribute(IFLA_LINKINFO | NLA_F_NESTED, attribute(IFLA_INFO_KIND, kind + '\0'));
    }

    static QByteArray message(quint16 type, quint32 sequence, const QByteArray& payload,
                              quint16 flags = NLM_F_MULTI)
    {
        nlmsghdr header = {};
        header.nlmsg_len = static_cast<quint32>(NLMSG_LENGTH(payload.size()));
        header.nlmsg_type = type;
        header.nlmsg_flags = flags;
        header.nlmsg_seq = sequence;
        header.nlmsg_pid = 4242;
        QByteArray out(reinterpret_cast<const char*>(&header), sizeof header);
        out += payload;
        return padded(out);
    }
    // One RTM_NEWLINK message with the given attributes after its ifinfomsg.
    static QByteArray link(quint32 sequence, const QByteArray& attributes,
                           quint16 flags = NLM_F_MULTI)
    {
        ifinfomsg info = {};
        info.ifi_family = AF_UNSPEC;
        info.ifi_index = 2;
        return message(RTM_NEWLINK, sequence, bytesOf(info) + attributes, flags);
    }
    // One RTM_NEWSTATS message of a statistics dump: the link's index, then
    // the given attributes.
    static QByteArray statsOf(quint32 sequence, int index, const QByteArray& attributes,
                              quint16 flags = NLM_F_MULTI)
    {
        if_stats_msg header = {};
        header.family = AF_UNSPEC;
        header.ifindex = static_cast<quint32>(index);
        header.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
        return message(RTM_NEWSTATS, sequence, bytesOf(header) + attributes, flags);
    }
    // IFLA_STATS_LINK_64, as a statistics dump carries it.
    static QByteArray linkStats64(quint64 rx, quint64 tx)
    {
        rtnl_link_stats64 stats = {};
        stats.rx_bytes = rx;
        stats.tx_bytes = tx;
        stats.rx_packets = 7;
        stats.tx_packets = 9;
        return attribute(IFLA_STATS_LINK_64, bytesOf(stats));
    }
    static QByteArray done(quint32 sequence, int result = 0)
    {
        return message(NLMSG_DONE, sequence, bytesOf(result));
    }
    static QByteArray error(quint32 sequence, int error)
    {
        nlmsgerr body = {};
        body.error = error;
        return message(NLMSG_ERROR, sequence, bytesOf(body), 0);
    }

    template <typename T> static QByteArray bytesOf(const T& value)
    {
        return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // A copy with the 32-bit or 16-bit field at offset overwritten.
    template <typename T> static QByteArray patched(QByteArray bytes, qsizetype offset, T value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    }

private:
    static QByteArray padded(QByteArray bytes)
    {
        while (bytes.size() % 4 != 0)
            bytes += '\0';
        return bytes;
    }
};
