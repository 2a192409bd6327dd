// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

// Steps through the kernel's reply to one netlink dump request: messages,
// split over as many datagrams as the kernel chose and ended by
// NLMSG_DONE. Messages that answer another request (another sequence
// number) are passed over; the others go one by one to the caller.
//
// The reply fails as a whole when a message is shorter than its header or
// longer than what holds it, on an error message, an overrun, a dump the
// kernel marks as interrupted (entries may be missing or doubled), an
// NLMSG_DONE that carries an error, or when the caller refuses a message.
class NetlinkDump
{
public:
    enum class Progress
    {
        NeedMore,
        Done,
        Failed
    };

    explicit NetlinkDump(quint32 sequence) : m_sequence(sequence) {}

    Progress progress() const { return m_progress; }
    Progress fail()
    {
        m_progress = Progress::Failed;
        return m_progress;
    }

    // Takes the next datagram of the reply and calls onMessage(type,
    // payload, size) for each of its messages but NLMSG_DONE, NLMSG_ERROR
    // and NLMSG_OVERRUN; onMessage returns false to fail the reply. Once
    // the reply is done or has failed, what follows is ignored.
    template <typename OnMessage> Progress add(QByteArrayView datagram, OnMessage&& onMessage)
    {
        if (m_progress != Progress::NeedMore)
            return m_progress;
        const char* p = datagram.data();
        const char* const end = p + datagram.size();
        constexpr std::size_t headerSize = NLMSG_HDRLEN;
        while (p < end) {
            const auto remaining = static_cast<std::size_t>(end - p);
            if (remaining < sizeof(nlmsghdr))
                return fail();
            const auto header = load<nlmsghdr>(p);
            if (header.nlmsg_len < headerSize || header.nlmsg_len > remaining)
                return fail();
            if (header.nlmsg_seq == m_sequence) {
                if (header.nlmsg_flags & NLM_F_DUMP_INTR)
                    return fail();
                const char* const payload = p + headerSize;
                const std::size_t payloadSize = header.nlmsg_len - headerSize;
                switch (header.nlmsg_type) {
                case NLMSG_DONE:
                    // The kernel follows it with the dump's result: 0, or a
                    // negative error code.
                    if (payloadSize >= sizeof(int) && load<int>(payload) < 0)
                        return fail();
                    m_progress = Progress::Done;
                    return m_progress;
                case NLMSG_ERROR:
                case NLMSG_OVERRUN:
                    return fail();
                default:
                    if (!onMessage(header.nlmsg_type, payload, payloadSize))
                        return fail();
                    break;
                }
            }
            const std::size_t step = NLMSG_ALIGN(header.nlmsg_len);
            if (step >= remaining)
                break;
            p += step;
        }
        return m_progress;
    }

    // Calls visit(header, payload, size) for each message of a datagram,
    // whatever its sequence number. False when a message is shorter than
    // its header or longer than what holds it, or when visit() returns
    // false.
    template <typename Visit> static bool forEachMessage(QByteArrayView datagram, Visit&& visit)
    {
        const char* p = datagram.data();
        const char* const end = p + datagram.size();
        constexpr std::size_t headerSize = NLMSG_HDRLEN;
        while (p < end) {
            const auto remaining = static_cast<std::size_t>(end - p);
            if (remaining < sizeof(nlmsghdr))
                return false;
            const auto header = load<nlmsghdr>(p);
            if (header.nlmsg_len < headerSize || header.nlmsg_len > remaining)
                return false;
            if (!visit(header, p + headerSize, header.nlmsg_len - headerSize))
                return false;
            const std::size_t step = NLMSG_ALIGN(header.nlmsg_len);
            if (step >= remaining)
                break;
            p += step;
        }
        return true;
    }

    // Netlink data is aligned to 4 bytes only: fields are copied out, never
    // read in place.
    template <typename T> static T load(const char* p)
    {
        T value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }

    // Calls visit(type, data, size) for each attribute in [p, end), the type
    // without its flag bits. False when an attribute's length is shorter
    // than its header or runs past the end, or when visit() returns false.
    // Fewer bytes than a header at the end are padding.
    template <typename Visit>
    static bool forEachAttribute(const char* p, const char* end, Visit&& visit)
    {
        constexpr std::size_t headerSize = RTA_LENGTH(0);
        while (static_cast<std::size_t>(end - p) >= headerSize) {
            const auto header = load<rtattr>(p);
            const auto remaining = static_cast<std::size_t>(end - p);
            if (header.rta_len < headerSize || header.rta_len > remaining)
                return false;
            if (!visit(header.rta_type & NLA_TYPE_MASK, p + headerSize,
                       header.rta_len - headerSize))
                return false;
            const std::size_t step = RTA_ALIGN(header.rta_len);
            if (step >= remaining)
                break;
            p += step;
        }
        return true;
    }

private:
    quint32 m_sequence;
    Progress m_progress = Progress::NeedMore;
};
