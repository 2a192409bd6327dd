// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RtnlStatsReplies.h"

#include "RtnlStatsParser.h"

#include <linux/rtnetlink.h>

#include <utility>

// Matches netlink answers to a batch of requests by sequence number and gathers their counters in
// a table. add() walks a datagram and hands each message to addMessage(), which ticks off its
// request in m_answered and lowers m_left; the batch is done when m_left reaches 0. A failure
// throws away the rows gathered so far, and take() gives rows out only after Done. The names are
// held by reference, so the caller's RtnlLinkNames must outlive the object.
RtnlStatsReplies::RtnlStatsReplies(quint32 firstSequence, QList<int> indexes,
                                   const RtnlLinkNames& names)
    : m_first(firstSequence), m_indexes(std::move(indexes)), m_answered(m_indexes.size(), false),
      m_left(m_indexes.size()), m_names(names)
{
    m_table.reserve(m_indexes.size());
    if (m_left == 0)
        m_progress = Progress::Done;
}

RtnlStatsReplies::Progress RtnlStatsReplies::add(QByteArrayView datagram)
{
    if (m_progress != Progress::NeedMore)
        return m_progress;
    // Once every request is answered, the rest is passed over, as after a
    // dump's end.
    bool failed = false;
    const bool whole = NetlinkDump::forEachMessage(
        datagram, [&](const nlmsghdr& header, const char* payload, std::size_t size) {
            failed = !addMessage(header, payload, size);
            return !failed && m_left > 0;
        });
    // failed is tested first because addMessage() lowers m_left before it checks the payload: a
    // bad last answer leaves m_left at 0 and would otherwise pass for Done.
    if (failed || (!whole && m_left > 0)) {
        m_progress = Progress::Failed;
        m_table.take();
    } else if (m_left == 0) {
        m_progress = Progress::Done;
    }
    return m_progress;
}

InterfaceCounters RtnlStatsReplies::take()
{
    if (m_progress != Progress::Done)
        return {};
    return m_table.take();
}

std::optional<InterfaceCounters> RtnlStatsReplies::parse(QByteArrayView answers,
                                                         quint32 firstSequence, QList<int> indexes,
                                                         const RtnlLinkNames& names)
{
    RtnlStatsReplies replies(firstSequence, std::move(indexes), names);
    if (replies.add(answers) != Progress::Done)
        return std::nullopt;
    return replies.take();
}

bool RtnlStatsReplies::addMessage(const nlmsghdr& header, const char* payload, std::size_t size)
{
    // Unsigned: a sequence number before the first wraps past the batch.
    const quint32 request = header.nlmsg_seq - m_first;
    // With m_first 100 and three indexes, sequence 102 gives request 2, while 99 gives 4294967295
    // and is passed over.
    if (request >= static_cast<quint32>(m_indexes.size()))
        return true; // another request's
    if (m_answered[request] || header.nlmsg_type != RTM_NEWSTATS)
        return false;
    m_answered[request] = true;
    --m_left;

    RtnlStatsParser::LinkStatistics link;
    if (!RtnlStatsParser::readLink(payload, size, link) || link.index != m_indexes[request])
        return false;
    if (!link.rx)
        return true;
    const auto found = m_names.constFind(link.index);
    // Counters without a name fail the batch; a link without counters has returned above and needs
    // no name.
    if (found == m_names.cend())
        return false;
    m_table.addText(found->name, *link.rx, *link.tx, found->physical);
    return true;
}
