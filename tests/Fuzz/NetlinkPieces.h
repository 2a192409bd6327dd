// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <linux/netlink.h>

// Feeds a routing-socket reply to one of the incremental parsers as the
// kernel could hand it over: cut where the parser steps from message to
// message, one datagram each; whatever it cannot step over goes in one last
// piece. True when the parser says it is done.
template <typename Parser> bool addInPieces(Parser& parser, const char* data, std::size_t size)
{
    std::size_t at = 0;
    auto progress = Parser::Progress::NeedMore;
    while (at < size && progress == Parser::Progress::NeedMore) {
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
    return progress == Parser::Progress::Done;
}
