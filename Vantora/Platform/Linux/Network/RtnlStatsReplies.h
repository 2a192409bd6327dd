// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "InterfaceCounterTable.h"
#include "NetlinkDump.h"
#include "RtnlLinkName.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

// Reads the kernel's answers to a batch of RTM_GETSTATS requests for single
// links (no dump: one request a link, by its interface index, each with
// its own sequence number, first, first + 1 and so on, in the order of
// `indexes`). Each request is answered by one message: the link's
// RTM_NEWSTATS, or an error (NLMSG_ERROR; the link is gone, say). Messages
// of other sequence numbers are passed over.
//
// The links are named by the last link dump's names and gathered as
// InterfaceCounterTable does; a link without 64-bit statistics is left out.
// The batch fails as a whole on an error answer, an answer for another link
// than the one asked for, a request answered twice, a message of another
// kind in the batch's sequence numbers, or a message that is malformed as
// NetlinkDump and RtnlStatsParser tell.
class RtnlStatsReplies
{
public:
    using Progress = NetlinkDump::Progress;

    RtnlStatsReplies(quint32 firstSequence, QList<int> indexes, const RtnlLinkNames& names);

    // Takes the next datagram; Done once every request is answered. Once
    // done or failed, what follows is ignored, in the same datagram too.
    Progress add(QByteArrayView datagram);
    // The links' counters once done; empty before that or after a failure.
    InterfaceCounters take();

    // Whole answers at once: the counters, or nothing when they fail or
    // leave a request unanswered.
    static std::optional<InterfaceCounters> parse(QByteArrayView answers, quint32 firstSequence,
                                                  QList<int> indexes, const RtnlLinkNames& names);

private:
    bool addMessage(const nlmsghdr& header, const char* payload, std::size_t size);

    quint32 m_first;
    QList<int> m_indexes;
    QList<bool> m_answered;
    qsizetype m_left;
    const RtnlLinkNames& m_names;
    InterfaceCounterTable m_table;
    Progress m_progress = Progress::NeedMore;
};
