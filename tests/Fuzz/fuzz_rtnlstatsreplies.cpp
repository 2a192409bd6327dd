// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the reader of single-link statistics answers as
// the answers to requests 2 and 3 (the sequence numbers of the captured
// seeds), for links 3 and 2 as the captured link dump beside them names
// them. Beyond the sanitizers' own checks: a result holds no loopback and
// only names the table holds, the same bytes always read the same, and
// the answers fed message by message, one datagram each, read as they do
// in one piece.

#include "NetlinkPieces.h"
#include "RtnlStatsReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr quint32 first = 2;

const RtnlLinkNames& names()
{
    static const RtnlLinkNames n{{1, {"lo", true}}, {2, {"h14d", false}}, {3, {"h14c", false}}};
    return n;
}

const QList<int>& asked()
{
    static const QList<int> indexes{3, 2};
    return indexes;
}

std::optional<InterfaceCounters> readInPieces(const char* data, std::size_t size)
{
    RtnlStatsReplies replies(first, asked(), names());
    if (!addInPieces(replies, data, size))
        return std::nullopt;
    return replies.take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const QByteArrayView answers(bytes, static_cast<qsizetype>(size));
    const auto whole = RtnlStatsReplies::parse(answers, first, asked(), names());
    if (whole) {
        for (auto it = whole->cbegin(); it != whole->cend(); ++it) {
            if (it.key() != u"h14c" && it.key() != u"h14d")
                std::abort();
        }
    }
    if (RtnlStatsReplies::parse(answers, first, asked(), names()) != whole)
        std::abort();
    if (readInPieces(bytes, size) != whole)
        std::abort();
    return 0;
}
