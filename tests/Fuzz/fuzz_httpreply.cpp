// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the reader of HTTP replies, whole and in two
// pieces split where the first byte says. Beyond the sanitizers' own
// checks: the body never passes the limit, a reply not done has no
// connection to keep, and the two ways of feeding read the same.

#include "HttpReplyParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 limit = 4096;

void read(HttpReplyParser& reply, QByteArrayView input, qsizetype split)
{
    reply.feed(input.first(split));
    reply.feed(input.sliced(split));
    reply.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char*>(data) + 1,
                               static_cast<qsizetype>(size - 1));
    const qsizetype split = input.isEmpty() ? 0 : data[0] % (input.size() + 1);
    HttpReplyParser whole(limit);
    read(whole, input, 0);
    HttpReplyParser pieces(limit);
    read(pieces, input, split);
    for (const HttpReplyParser* reply : {&whole, &pieces}) {
        if (reply->body().size() > limit)
            std::abort();
        if (reply->keepsConnection() && reply->state() != HttpReplyParser::State::Done)
            std::abort();
        if ((reply->state() == HttpReplyParser::State::Failed) == reply->problem().isEmpty())
            std::abort();
    }
    if (whole.state() != pieces.state() || whole.status() != pieces.status() ||
        whole.body() != pieces.body() || whole.problem() != pieces.problem() ||
        whole.keepsConnection() != pieces.keepsConnection())
        std::abort();
    return 0;
}
