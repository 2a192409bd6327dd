// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the routing-socket dump parser as the reply to
// request 1 (the sequence number of the captured seeds). Beyond the
// sanitizers' own checks: a result holds no loopback and no empty name, the
// same bytes always parse to the same result, and the reply fed message by
// message, one datagram each, reads as it does in one piece.

#include "NetlinkPieces.h"
#include "RtnlLinkParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr quint32 sequence = 1;

// The reply cut where the parser steps from message to message; whatever
// it cannot step over goes in one last piece.
std::optional<InterfaceCounters> parseInPieces(const char* data, std::size_t size)
{
    RtnlLinkParser parser(sequence);
    if (!addInPieces(parser, data, size))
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
