// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RtnlLinkParser on RTM_GETLINK dump replies captured on a build machine and
// in a network namespace full of software links, and on hand-built
// messages for what real dumps rarely show: 64-bit counters past 2^32,
// links without 64-bit statistics, stale replies, and every way a reply can
// be cut short or malformed.

#include "CountersText.h"
#include "Fixture.h"
#include "RtnlLinkParser.h"
#include "RtnlMessages.h"

#include <QTest>

#include <cerrno>

namespace {

using M = RtnlMessages;

// The sequence number of the request the replies answer; the captured ones
// answered the first request of their socket.
constexpr quint32 sequence = 1;

// The messages of a reply one by one: each a datagram of its own.
QList<QByteArray> messagesOf(const QByteArray& reply)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; at + qsizetype(sizeof(nlmsghdr)) <= reply.size();) {
        nlmsghdr header;
        std::memcpy(&header, reply.constData() + at, sizeof header);
        const auto step = qsizetype(NLMSG_ALIGN(header.nlmsg_len));
        out << reply.mid(at, step);
        at += step;
    }
    return out;
}

} // namespace

class tst_RtnlLinkParser : public QObject
{
    Q_OBJECT

private slots:
    void readsTheLinks_data();
    void readsTheLinks();
    void refusesBrokenReplies_data();
    void refusesBrokenReplies();
    void takesTheReplyDatagramByDatagram();
};

void tst_RtnlLinkParser::readsTheLinks_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("expected");

    // lo, two ifb links and a virtio network card; /proc/net/dev read just
    // before and after showed the same counters.
    QTest::newRow("this machine, 4 links in 3 datagrams")
        << Fixture::read("rtnl-link-4links-captured")
        << QStringList{"eth0 91666693 145035 physical", "ifb0 0 0", "ifb1 0 0"};
    // A bridge, a veth pair (one end in the bridge), tun, tap, macvlan and
    // ifb: each names its kind, none has a device.
    QTest::newRow("namespace of software links")
        << Fixture::read("rtnl-link-namespace-8links-captured")
        << QStringList{"br0 0 914", "ifbx 0 0",    "mv0 0 0",    "tap0 0 0",
                       "tun0 0 0",  "vx0 726 726", "vx1 726 726"};
    // The sending end of a veth pair after 5 GiB went through it: its
    // 32-bit IFLA_STATS say 1080972743 bytes sent, wrapped once.
    QTest::newRow("veth past 2^32 bytes sent") << Fixture::read("rtnl-link-veth-5gib-sent-captured")
                                               << QStringList{"va 4300550 5375940039"};

    const QByteArray eth0 = M::name("eth0");
    QTest::newRow("64-bit counters past 2^32, not the wrapped 32-bit ones")
        << M::link(sequence,
                   eth0 + M::stats32(705032704, 1705032704) + M::stats64(5000000000, 6000000000)) +
               M::done(sequence)
        << QStringList{"eth0 5000000000 6000000000 physical"};
    QTest::newRow("64-bit counters whichever comes first")
        << M::link(sequence, M::stats64(quint64(1) << 40, 1) + M::stats32(1, 2) + eth0) +
               M::done(sequence)
        << QStringList{"eth0 1099511627776 1 physical"};
    QTest::newRow("32-bit counters for a link without 64-bit ones")
        << M::link(sequence, eth0 + M::stats32(4294967295u, 12)) + M::done(sequence)
        << QStringList{"eth0 4294967295 12 physical"};
    QTest::newRow("link without statistics or without a name skipped")
        << M::link(sequence, eth0) + M::link(sequence, M::stats64(5, 5)) +
               M::link(sequence, M::name("") + M::stats64(6, 6)) +
               M::link(sequence, M::name("wlan0") + M::stats64(1, 2)) + M::done(sequence)
        << QStringList{"wlan0 1 2 physical"};
    QTest::newRow("lo and lo0 left out, lo1 kept")
        << M::link(sequence, M::name("lo") + M::stats64(9, 9)) +
               M::link(sequence, M::name("lo0") + M::stats64(9, 9)) +
               M::link(sequence, M::name("lo1") + M::stats64(1, 1)) + M::done(sequence)
        << QStringList{"lo1 1 1 physical"};
    QTest::newRow("a kind makes a link virtual, other link info does not")
        << M::link(sequence, M::name("veth0") + M::stats64(1, 1) + M::kind("veth")) +
               M::link(sequence, M::name("wg0") + M::kind("wireguard") + M::stats64(2, 2)) +
               M::link(sequence,
                       M::name("eth1") + M::stats64(3, 3) +
                           M::attribute(IFLA_LINKINFO, M::attribute(IFLA_INFO_DATA, "xx"))) +
               M::link(sequence, M::name("eth2") + M::stats64(4, 4) + M::kind("")) +
               M::done(sequence)
        << QStringList{"eth1 3 3 physical", "eth2 4 4 physical", "veth0 1 1", "wg0 2 2"};
    QTest::newRow("same name twice summed")
        << M::link(sequence, eth0 + M::stats64(100, 200)) +
               M::link(sequence, eth0 + M::stats64(30, 40)) + M::done(sequence)
        << QStringList{"eth0 130 240 physical"};
    QTest::newRow("name taken up to its NUL, UTF-8 kept")
        << M::link(sequence,
                   M::attribute(IFLA_IFNAME, QByteArrayLiteral("wlan-\xc3\xa9t\xc3\xa9\0junk")) +
                       M::stats64(5, 5)) +
               M::done(sequence)
        << QStringList{QString::fromUtf8("wlan-\xc3\xa9t\xc3\xa9 5 5 physical")};
    // A reply to an earlier request the socket gave up on, still queued.
    QTest::newRow("messages of another request passed over")
        << M::link(sequence + 7, M::name("old0") + M::stats64(1, 1)) +
               M::error(sequence + 7, -EBUSY) + M::done(sequence + 7, -EINTR) +
               M::link(sequence, eth0 + M::stats64(3, 4)) + M::done(sequence)
        << QStringList{"eth0 3 4 physical"};
    QTest::newRow("no-op messages and other types passed over")
        << M::message(NLMSG_NOOP, sequence, {}) +
               M::message(RTM_NEWADDR, sequence, QByteArray(24, 'x')) +
               M::link(sequence, eth0 + M::stats64(3, 4)) + M::done(sequence)
        << QStringList{"eth0 3 4 physical"};
    QTest::newRow("unknown attributes passed over")
        << M::link(sequence, M::attribute(999, QByteArray(13, '\xff')) + eth0 +
                                 M::attribute(IFLA_AF_SPEC | NLA_F_NESTED, QByteArray(40, '\0')) +
                                 M::stats64(3, 4)) +
               M::done(sequence)
        << QStringList{"eth0 3 4 physical"};
    // An older kernel's NLMSG_DONE carries nothing after its header.
    QTest::newRow("NLMSG_DONE without a result")
        << M::link(sequence, eth0 + M::stats64(3, 4)) + M::message(NLMSG_DONE, sequence, {})
        << QStringList{"eth0 3 4 physical"};
    // A name of 4 characters and its NUL end the message 3 bytes short of
    // the next 4-byte boundary, where NLMSG_DONE starts.
    const QByteArray unpadded = M::link(sequence, M::stats64(3, 4) + M::name("eth0"));
    QTest::newRow("last attribute and message unpadded")
        << M::patched(unpadded, 0, quint32(unpadded.size() - 3)) + M::done(sequence)
        << QStringList{"eth0 3 4 physical"};
    QTest::newRow("what follows NLMSG_DONE is ignored")
        << M::done(sequence) + M::link(sequence, eth0 + M::stats64(3, 4)) + QByteArray(3, 'x')
        << QStringList{};
    QTest::newRow("no links") << M::done(sequence) << QStringList{};
}

void tst_RtnlLinkParser::readsTheLinks()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, expected);

    const auto counters = RtnlLinkParser::parse(reply, sequence);
    QVERIFY(counters);
    QCOMPARE(CountersText::describe(*counters), expected);
}

void tst_RtnlLinkParser::refusesBrokenReplies_data()
{
    QTest::addColumn<QByteArray>("reply");

    const QByteArray captured = Fixture::read("rtnl-link-4links-captured");
    const QByteArray eth0 = M::link(sequence, M::name("eth0") + M::stats64(3, 4));
    const qsizetype linkAttributes = qsizetype(NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ifinfomsg)));

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("captured, cut before NLMSG_DONE") << captured.chopped(20);
    QTest::newRow("captured, cut inside a message") << captured.left(2952 + 700);
    QTest::newRow("captured, cut inside the first header") << captured.left(10);
    QTest::newRow("message longer than the datagram")
        << M::patched(eth0, 0, quint32(eth0.size() + 4)) + M::done(sequence);
    QTest::newRow("message length shorter than its header")
        << M::patched(eth0, 0, quint32(8)) + M::done(sequence);
    QTest::newRow("message length zero") << M::patched(eth0, 0, quint32(0)) + M::done(sequence);
    QTest::newRow("a few stray bytes before NLMSG_DONE")
        << eth0 + QByteArray(12, '\0') + M::done(sequence);
    QTest::newRow("link message shorter than ifinfomsg")
        << M::message(RTM_NEWLINK, sequence, QByteArray(12, '\0')) + M::done(sequence);
    QTest::newRow("attribute longer than its message")
        << M::patched(eth0, linkAttributes, quint16(200)) + M::done(sequence);
    QTest::newRow("attribute length shorter than its header")
        << M::patched(eth0, linkAttributes, quint16(2)) + M::done(sequence);
    QTest::newRow("name without its NUL")
        << M::link(sequence, M::attribute(IFLA_IFNAME, "eth0") + M::stats64(3, 4)) +
               M::done(sequence);
    QTest::newRow("64-bit statistics cut short")
        << M::link(sequence,
                   M::name("eth0") + M::attribute(IFLA_STATS64, M::stats64(3, 4).mid(4, 28))) +
               M::done(sequence);
    QTest::newRow("32-bit statistics cut short")
        << M::link(sequence,
                   M::name("eth0") + M::attribute(IFLA_STATS, M::stats32(3, 4).mid(4, 12))) +
               M::done(sequence);
    QTest::newRow("kind longer than its link info")
        << M::link(sequence,
                   M::name("veth0") + M::stats64(1, 1) +
                       M::attribute(IFLA_LINKINFO, M::patched(M::attribute(IFLA_INFO_KIND, "veth"),
                                                              0, quint16(40)))) +
               M::done(sequence);
    QTest::newRow("error instead of the dump") << M::error(sequence, -EBUSY);
    QTest::newRow("error after some links") << eth0 + M::error(sequence, -ENOBUFS);
    QTest::newRow("NLMSG_DONE with an error") << eth0 + M::done(sequence, -EINTR);
    QTest::newRow("overrun") << eth0 + M::message(NLMSG_OVERRUN, sequence, {}) + M::done(sequence);
    // The links changed while the kernel walked them: some may be missing or
    // listed twice, and a link listed twice would count double.
    QTest::newRow("dump interrupted") << eth0 +
                                             M::link(sequence, M::name("eth1") + M::stats64(3, 4),
                                                     NLM_F_MULTI | NLM_F_DUMP_INTR) +
                                             M::done(sequence);
    QTest::newRow("interrupted, marked on NLMSG_DONE")
        << eth0 + M::message(NLMSG_DONE, sequence, M::bytesOf(0), NLM_F_MULTI | NLM_F_DUMP_INTR);
    QTest::newRow("only another request's reply")
        << M::link(sequence + 1, M::name("eth0") + M::stats64(3, 4)) + M::done(sequence + 1);
}

void tst_RtnlLinkParser::refusesBrokenReplies()
{
    QFETCH(QByteArray, reply);
    QCOMPARE(RtnlLinkParser::parse(reply, sequence), std::nullopt);
}

void tst_RtnlLinkParser::takesTheReplyDatagramByDatagram()
{
    const QByteArray captured = Fixture::read("rtnl-link-namespace-8links-captured");
    const QList<QByteArray> messages = messagesOf(captured);
    QCOMPARE(messages.size(), 9); // 8 links and NLMSG_DONE
    QCOMPARE(messages.join(), captured);

    RtnlLinkParser parser(sequence);
    for (qsizetype i = 0; i + 1 < messages.size(); ++i) {
        QCOMPARE(parser.add(messages[i]), RtnlLinkParser::Progress::NeedMore);
        QVERIFY(parser.take().isEmpty()); // nothing before the end
    }
    QCOMPARE(parser.add(messages.last()), RtnlLinkParser::Progress::Done);
    // Once done, more is ignored.
    QCOMPARE(parser.add(QByteArray(7, 'x')), RtnlLinkParser::Progress::Done);
    QCOMPARE(CountersText::describe(parser.take()),
             CountersText::describe(*RtnlLinkParser::parse(captured, sequence)));

    // A failure sticks, and what was gathered goes.
    RtnlLinkParser broken(sequence);
    QCOMPARE(broken.add(messages[0] + messages[1]), RtnlLinkParser::Progress::NeedMore);
    QCOMPARE(broken.add(M::error(sequence, -EBUSY)), RtnlLinkParser::Progress::Failed);
    QCOMPARE(broken.add(messages.last()), RtnlLinkParser::Progress::Failed);
    QVERIFY(broken.take().isEmpty());
}

QTEST_APPLESS_MAIN(tst_RtnlLinkParser)
#include "tst_rtnllinkparser.moc"
