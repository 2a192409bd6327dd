// Feeds arbitrary bytes to the routing-socket dump parser as the reply to
// request 1 (the sequence number of the captured seeds). Beyond the
// sanitizers' own checks: a result holds no loopback and no empty name, the
// same bytes always parse to the same result, and the reply fed message by
// message, one datagram each, reads as it does in one piece.

#include "RtnlLinkParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <linux/netlink.h>

namespace {

constexpr quint32 sequence = 1;

// The reply cut where the parser steps from message to message; whatever
// it cannot step over goes in one last piece.
std::optional<InterfaceCounters> parseInPieces(const char* data, std::size_t size)
{
    RtnlLinkParser parser(sequence);
    std::size_t at = 0;
    RtnlLinkParser::Progress progress = RtnlLinkParser::Progress::NeedMore;
    while (at < size && progress == RtnlLinkParser::Progress::NeedMore) {
        std::size_t piece = size - at;
        if (piece >= sizeof(nlmsghdr)) {
            nlmsghdr header;
            std::memcpy(&header, data + at, sizeof header);
            if (header.nlmsg_len >= NLMSG_HDRLEN && header.nlmsg_len <= piece)
                piece = std::min<std::size_t>(NLMSG_ALIGN(header.nlmsg_len), piece);
        }
        progress = parser.add(QByteArrayView(data + at, static_cast<qsizetype>(piece)));
        at += piece;
    }
    if (progress != RtnlLinkParser::Progress::Done)
        return std::nullopt;
    return parser.take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const QByteArrayView reply(bytes, static_cast<qsizetype>(size));
    const auto first = RtnlLinkParser::parse(reply, sequence);
    if (first) {
        for (auto it = first->cbegin(); it != first->cend(); ++it)
            if (it.key().isEmpty() || it.key() == u"lo" || it.key() == u"lo0")
                std::abort();
    }
    if (RtnlLinkParser::parse(reply, sequence) != first)
        std::abort();
    if (parseInPieces(bytes, size) != first)
        std::abort();
    return 0;
}
