// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RtnlStatsParser on an RTM_GETSTATS dump reply captured in a network
// namespace with a veth pair, named by the link dump captured beside it,
// and on hand-built messages: links the names lack, links without 64-bit
// statistics, and the ways a reply can be cut short or malformed.

#include "CountersText.h"
#include "Fixture.h"
#include "RtnlLinkParser.h"
#include "RtnlMessages.h"
#include "RtnlStatsParser.h"

#include <QTest>

#include <cerrno>

namespace {

using M = RtnlMessages;

// Feeds captured and hand-built netlink replies to RtnlStatsParser in two ways: in steps, through
// add(), the link counts and take(), and in one go through the static parse(), which gives nullopt
// for what it refuses. The parser reads the messages that carry its own sequence number, so
// builders and parsers share one constant. Each data slot builds replies for the slot of the same
// name without the suffix, and these take their link names from one fixed table. The captured
// reply gets its names from a link dump, which therefore has to be parsed first.
constexpr quint32 sequence = 1;

const RtnlLinkNames& names()
{
    // Indexes 2 and 4 share the name eth0 so that a row can check summing, and index 17 has to
    // stay absent for countsTheLinksTheNamesLack(). The flag comes out as the word "physical" in
    // the described text: eth0 has it, veth0 does not.
    static const RtnlLinkNames n{
        {1, {"lo", true}}, {2, {"eth0", true}}, {3, {"veth0", false}}, {4, {"eth0", true}}};
    return n;
}

} // namespace

class tst_RtnlStatsParser : public QObject
{
    Q_OBJECT

private slots:
    void namesTheCapturedStatisticsAsTheLinkDumpDoes();
    void readsTheStatistics_data();
    void readsTheStatistics();
    void countsTheLinksTheNamesLack();
    void refusesBrokenReplies_data();
    void refusesBrokenReplies();
};

void tst_RtnlStatsParser::namesTheCapturedStatisticsAsTheLinkDumpDoes()
{
    // lo and a veth pair after a few pings, both dumps taken one after the
    // other with nothing sent between.
    RtnlLinkParser links(sequence);
    QCOMPARE(links.add(Fixture::read("rtnl-link-veth-pair-captured")),
             RtnlLinkParser::Progress::Done);
    const InterfaceCounters fromLinks = links.take();
    const RtnlLinkNames linkNames = links.takeNames();
    QCOMPARE(linkNames.size(), 3); // lo too: a statistics dump lists it

    RtnlStatsParser stats(sequence, linkNames);
    QCOMPARE(stats.add(Fixture::read("rtnl-stats-veth-pair-captured")),
             RtnlStatsParser::Progress::Done);
    // links() counts lo although take() leaves it out, hence three links but two described lines.
    // Both ends show 1006 twice because what one end of a veth pair sends, the other receives.
    QCOMPARE(stats.links(), 3);
    QCOMPARE(stats.unknownLinks(), 0);
    const QStringList expected{"h14a 1006 1006", "h14b 1006 1006"};
    QCOMPARE(CountersText::describe(stats.take()), expected);
    QCOMPARE(CountersText::describe(fromLinks), expected);
}

void tst_RtnlStatsParser::readsTheStatistics_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("expected");

    // Read as 32 bits, 5000000000 would come out as 705032704. The reply gives index 3 before
    // index 2, yet eth0 is expected first, so the described order does not follow the reply.
    QTest::newRow("64-bit counters past 2^32, named by index")
        << M::statsOf(sequence, 3, M::linkStats64(5000000000, 6000000000)) +
               M::statsOf(sequence, 2, M::linkStats64(1, 2)) + M::done(sequence)
        << QStringList{"eth0 1 2 physical", "veth0 5000000000 6000000000"};
    QTest::newRow("lo left out") << M::statsOf(sequence, 1, M::linkStats64(9, 9)) +
                                        M::done(sequence)
                                 << QStringList{};
    QTest::newRow("two links of one name summed")
        << M::statsOf(sequence, 2, M::linkStats64(100, 200)) +
               M::statsOf(sequence, 4, M::linkStats64(30, 40)) + M::done(sequence)
        << QStringList{"eth0 130 240 physical"};
    // The unknown attribute has 5 bytes of payload, 9 with its header, so the statistics after it
    // start at the next multiple of 4, at 12. A parser that did not round up would miss them.
    QTest::newRow("link without 64-bit statistics left out, other attributes passed over")
        << M::statsOf(sequence, 2, M::attribute(IFLA_STATS_LINK_XSTATS, QByteArray(8, 'x'))) +
               M::statsOf(sequence, 3,
                          M::attribute(999, QByteArray(5, 'y')) + M::linkStats64(3, 4)) +
               M::done(sequence)
        << QStringList{"veth0 3 4"};
    // The foreign NLMSG_DONE must not end the dump, or the link after it would be lost. Had the
    // foreign counters been added, eth0 would read 4 5.
    QTest::newRow("messages of another request passed over")
        << M::statsOf(sequence + 3, 2, M::linkStats64(1, 1)) + M::done(sequence + 3) +
               M::statsOf(sequence, 2, M::linkStats64(3, 4)) + M::done(sequence)
        << QStringList{"eth0 3 4 physical"};
    // An end message alone is a complete answer with no counters, unlike the reply of no bytes
    // that refusesBrokenReplies_data() lists.
    QTest::newRow("no links") << M::done(sequence) << QStringList{};
}

void tst_RtnlStatsParser::readsTheStatistics()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, expected);

    const auto counters = RtnlStatsParser::parse(reply, sequence, names());
    QVERIFY(counters);
    QCOMPARE(CountersText::describe(*counters), expected);
}

void tst_RtnlStatsParser::countsTheLinksTheNamesLack()
{
    // A link that came after the link dump: the others still read, and the
    // caller learns that the names are out of date.
    const QByteArray reply = M::statsOf(sequence, 2, M::linkStats64(3, 4)) +
                             M::statsOf(sequence, 17, M::linkStats64(5, 6)) + M::done(sequence);
    // The two ways of reading differ here: add() ends with Done and take() still gives eth0, with
    // unknownLinks() as the warning, while parse() refuses the whole reply for one unnamed link.
    RtnlStatsParser parser(sequence, names());
    QCOMPARE(parser.add(reply), RtnlStatsParser::Progress::Done);
    QCOMPARE(parser.links(), 2);
    QCOMPARE(parser.unknownLinks(), 1);
    QCOMPARE(CountersText::describe(parser.take()), QStringList{"eth0 3 4 physical"});
    QCOMPARE(RtnlStatsParser::parse(reply, sequence, names()), std::nullopt);
}

void tst_RtnlStatsParser::refusesBrokenReplies_data()
{
    QTest::addColumn<QByteArray>("reply");

    const QByteArray captured = Fixture::read("rtnl-stats-veth-pair-captured");
    const QByteArray eth0 = M::statsOf(sequence, 2, M::linkStats64(3, 4));
    QTest::newRow("nothing") << QByteArray();
    // An end message is a 16-byte header and a 4-byte error code, so chopping 20 bytes removes
    // just that and leaves the link messages whole.
    QTest::newRow("captured, cut before NLMSG_DONE") << captured.chopped(20);
    QTest::newRow("captured, cut inside a message") << captured.left(300);
    // The payload of 8 bytes falls short of the 12 that if_stats_msg takes.
    QTest::newRow("message shorter than if_stats_msg")
        << M::message(RTM_NEWSTATS, sequence, QByteArray(8, '\0')) + M::done(sequence);
    // mid(4, 28) drops the attribute's own 4-byte header and keeps three and a half 64-bit
    // counters, so the data ends in the middle of the fourth, the sent bytes.
    QTest::newRow("64-bit statistics cut short")
        << M::statsOf(sequence, 2,
                      M::attribute(IFLA_STATS_LINK_64, M::linkStats64(3, 4).mid(4, 28))) +
               M::done(sequence);
    // The patched offset is 16 + 12 = 28, where the first attribute begins with its 16-bit length.
    // A length of 400 reaches past the end of the message.
    QTest::newRow("attribute longer than its message")
        << M::patched(eth0, qsizetype(NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(if_stats_msg))),
                      quint16(400)) +
               M::done(sequence);
    QTest::newRow("error instead of the dump: a kernel without statistics dumps")
        << M::error(sequence, -EOPNOTSUPP);
    QTest::newRow("NLMSG_DONE with an error") << eth0 + M::done(sequence, -EINTR);
    // The kernel sets NLM_F_DUMP_INTR when the links changed during the dump, so the set may be
    // inconsistent even though each message is well formed.
    QTest::newRow("dump interrupted")
        << eth0 + M::statsOf(sequence, 3, M::linkStats64(1, 1), NLM_F_MULTI | NLM_F_DUMP_INTR) +
               M::done(sequence);
}

void tst_RtnlStatsParser::refusesBrokenReplies()
{
    QFETCH(QByteArray, reply);
    QCOMPARE(RtnlStatsParser::parse(reply, sequence, names()), std::nullopt);
    // A failure leaves nothing to take.
    RtnlStatsParser parser(sequence, names());
    // The progress is left unchecked, as what counts is that take() stays empty, even in rows
    // where eth0 was complete before the reply went wrong.
    parser.add(reply);
    QVERIFY(parser.take().isEmpty());
}

QTEST_GUILESS_MAIN(tst_RtnlStatsParser)
#include "tst_rtnlstatsparser.moc"
