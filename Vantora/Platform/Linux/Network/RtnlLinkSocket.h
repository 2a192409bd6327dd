// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "RtnlLinkName.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>

// The links and their byte counters from the kernel's routing socket. The
// first dump asks for the links (RTM_GETLINK, read by RtnlLinkParser),
// which names them; later ones ask only for their statistics (RTM_GETSTATS,
// read by RtnlStatsParser), which costs the kernel a fraction as much with
// many links, and name them from the last link dump. A second socket hears
// the kernel's link announcements: when a link comes, goes or is renamed,
// or when a statistics dump names a link the last link dump did not, the
// next dump asks for the links again. Without that socket, or where
// statistics dumps keep failing, every dump asks for the links.
//
// countersOf() reads a few links for less than a dump of them all: one
// statistics request a link, by the index the last link dump gave its
// name, sent together in one datagram.
//
// The sockets open on the first dump and stay open for the next ones. After
// anything goes wrong they are closed, so that nothing of a broken reply is
// left to read, and the next dump opens fresh ones. One thread at a time.
class RtnlLinkSocket
{
public:
    RtnlLinkSocket();
    ~RtnlLinkSocket();

    RtnlLinkSocket(const RtnlLinkSocket&) = delete;
    RtnlLinkSocket& operator=(const RtnlLinkSocket&) = delete;

    // The counters of every link, or nothing when the socket can't be opened,
    // the request can't be sent or the reply is broken, cut short or late.
    std::optional<InterfaceCounters> dump();
    // The counters of the named links alone; names the last link dump did
    // not list are left out. Nothing when no link dump names the links yet,
    // when the kernel announced a change of them since (the next dump asks
    // for the links), or when anything goes wrong.
    std::optional<InterfaceCounters> countersOf(const QSet<QString>& names);

private:
    bool open();
    void close();
    // Sends one dump request of that type with the body after its header
    // and feeds the reply to the parser until it is done or has failed.
    template <typename Parser>
    bool request(quint16 type, const void* body, std::size_t bodySize, Parser& parser);
    // Sends one datagram to the kernel; closes the sockets when it can't.
    bool send(const void* data, std::size_t size);
    // Feeds the replies to the parser until it is done or has failed.
    template <typename Parser> bool receive(Parser& parser);
    void forgetNames();
    // Whether the kernel announced a change of the links since the last
    // call (or may have: its announcements overflowed, or the socket that
    // hears them is gone).
    bool linksChanged();
    std::optional<InterfaceCounters> dumpStatistics();
    std::optional<InterfaceCounters> dumpLinks();

    int m_fd = -1;
    int m_events = -1;
    quint32 m_sequence = 0;
    std::size_t m_bufferSize;
    std::unique_ptr<char[]> m_buffer;
    // The links as the last link dump named them; empty when the next dump
    // must ask for the links.
    RtnlLinkNames m_names;
    // The same by name, made when countersOf() first needs it.
    QHash<QString, QList<int>> m_indexes;
    int m_statisticsFailures = 0;
};
