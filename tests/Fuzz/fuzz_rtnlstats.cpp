// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the routing-socket statistics dump parser as the
// reply to request 1 (the sequence number of the captured seeds), naming
// links 1 to 4 as the captured link dump beside the seed does, and more.
// Beyond the sanitizers' own checks: a result holds no loopback and only
// names the table holds, the same bytes always parse to the same result,
// and the reply fed message by message, one datagram each, reads as it does
// in one piece.

#include "NetlinkPieces.h"
#include "RtnlStatsParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr quint32 sequence = 1;

const RtnlLinkNames& names()
{
    static const RtnlLinkNames n{{1, {"lo", true}},
                                 {2, {"h14b", false}},
                                 {3, {"h14a", false}},
                                 {4, {"eth0", true}},
                                 {5, {"eth0", true}}};
    return n;
}

std::optional<InterfaceCounters> parseInPieces(const char* data, std::size_t size)
{
    RtnlStatsParser parser(sequence, names());
    if (!addInPieces(parser, data, size) || parser.unknownLinks() > 0)
        return std::nullopt;
    return parser.take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const QByteArrayView reply(bytes, static_cast<qsizetype>(size));
    const auto first = RtnlStatsParser::parse(reply, sequence, names());
    if (first) {
        for (auto it = first->cbegin(); it != first->cend(); ++it) {
            if (it.key() == u"lo" ||
                (it.key() != u"h14a" && it.key() != u"h14b" && it.key() != u"eth0"))
                std::abort();
        }
    }
    if (RtnlStatsParser::parse(reply, sequence, names()) != first)
        std::abort();
    if (parseInPieces(bytes, size) != first)
        std::abort();
    return 0;
}
