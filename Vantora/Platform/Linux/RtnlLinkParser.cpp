/*
 * Turns the datagrams of one link dump into byte counters per link. add() walks the netlink
 * messages of a datagram, passes over those with another sequence number and gives link messages
 * to addLink(), which walks their attributes with forEachAttribute() and enters the link in
 * m_table. m_progress stays at NeedMore until the end message or a failure, and after either one
 * add() only repeats the outcome. take() gives the table out only when the dump is Done; parse()
 * runs these steps on a reply held in one piece.
 */
#include "RtnlLinkParser.h"

#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

namespace {

// Netlink data is aligned to 4 bytes only: fields are copied out, never
// read in place.
template <typename T> T load(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Calls visit(type, data, size) for each attribute in [p, end), the type
// without its flag bits. False when an attribute's length is shorter than
// its header or runs past the end, or when visit() returns false. Fewer
// bytes than a header at the end are padding.
template <typename Visit> bool forEachAttribute(const char* p, const char* end, Visit&& visit)
{
    constexpr std::size_t headerSize = RTA_LENGTH(0);
    while (static_cast<std::size_t>(end - p) >= headerSize) {
        const auto header = load<rtattr>(p);
        const auto remaining = static_cast<std::size_t>(end - p);
        // The lower bound also keeps the size passed to visit() from wrapping below zero and the
        // loop from standing still: a length of 0 would give a step of 0.
        if (header.rta_len < headerSize || header.rta_len > remaining)
            return false;
        if (!visit(header.rta_type & NLA_TYPE_MASK, p + headerSize, header.rta_len - headerSize))
            return false;
        // The last attribute may come without its padding: with a length of 10 and 10 bytes
        // remaining, the step is 12. Adding it would put p past end, and the negative distance,
        // cast to unsigned, would pass the loop's check as a huge size.
        const std::size_t step = RTA_ALIGN(header.rta_len);
        if (step >= remaining)
            break;
        p += step;
    }
    return true;
}

} // namespace

RtnlLinkParser::Progress RtnlLinkParser::add(QByteArrayView datagram)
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
            // The kernel sets this flag when the links changed while it was listing them, so links
            // may be missing or repeated; the whole dump is given up.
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
            case RTM_NEWLINK:
                if (!addLink(payload, payloadSize))
                    return fail();
                break;
            default: // NLMSG_NOOP, or what a newer kernel may add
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

InterfaceCounters RtnlLinkParser::take()
{
    if (m_progress != Progress::Done)
        return {};
    return m_table.take();
}

std::optional<InterfaceCounters> RtnlLinkParser::parse(QByteArrayView reply, quint32 sequence)
{
    RtnlLinkParser parser(sequence);
    // A reply that ends without its end message leaves the parser at NeedMore and gives nothing,
    // just as a failed one does.
    if (parser.add(reply) != Progress::Done)
        return std::nullopt;
    return parser.take();
}

RtnlLinkParser::Progress RtnlLinkParser::fail()
{
    m_table.take();
    m_progress = Progress::Failed;
    return m_progress;
}

bool RtnlLinkParser::addLink(const char* payload, std::size_t size)
{
    constexpr std::size_t linkHeaderSize = NLMSG_ALIGN(sizeof(ifinfomsg));
    if (size < linkHeaderSize)
        return false;

    // A view into the datagram, valid only as long as the caller's buffer is.
    QByteArrayView name;
    // Attributes may come in any order, so both widths are gathered here and the choice between
    // them waits until the walk is over.
    std::optional<quint64> rx64, tx64, rx32, tx32;
    bool madeBySoftware = false;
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
            name = QByteArrayView(data, nul - data);
            return true;
        }
        case IFLA_STATS64:
            // Only the part up to the end of tx_bytes is required, 32 bytes here, since the
            // structure's later fields are not read and its size differs between kernels.
            if (length < offsetof(rtnl_link_stats64, tx_bytes) + sizeof(__u64))
                return false;
            rx64 = load<__u64>(data + offsetof(rtnl_link_stats64, rx_bytes));
            tx64 = load<__u64>(data + offsetof(rtnl_link_stats64, tx_bytes));
            return true;
        case IFLA_STATS:
            if (length < offsetof(rtnl_link_stats, tx_bytes) + sizeof(__u32))
                return false;
            rx32 = load<__u32>(data + offsetof(rtnl_link_stats, rx_bytes));
            tx32 = load<__u32>(data + offsetof(rtnl_link_stats, tx_bytes));
            return true;
        case IFLA_LINKINFO:
            return forEachAttribute(data, data + length, visitLinkInfo);
        default:
            return true;
        }
    };
    if (!forEachAttribute(payload + linkHeaderSize, payload + size, visitLink))
        return false;

    // The 64-bit counters win when both are there, as the 32-bit ones wrap every 4 GiB. A link
    // with neither is left out without failing the dump.
    if (rx64)
        m_table.add(name, *rx64, *tx64, !madeBySoftware);
    else if (rx32)
        m_table.add(name, *rx32, *tx32, !madeBySoftware);
    return true;
}
