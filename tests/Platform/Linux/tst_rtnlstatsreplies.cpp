// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RtnlStatsReplies on the answers to single-link RTM_GETSTATS requests
// captured in a network namespace with a veth pair (h14c index 3, asked
// first, then h14d index 2), named by the link dump taken just before, and
// an error answer captured for an index no link has; then hand-built
// answers for what the kernel may send back otherwise.

#include "CountersText.h"
#include "Fixture.h"
#include "RtnlLinkParser.h"
#include "RtnlMessages.h"
#include "RtnlStatsReplies.h"

#include <QTest>

#include <cerrno>

namespace {

using M = RtnlMessages;

// Checks RtnlStatsReplies, which pairs the answers to several single-link requests with the links
// asked about. The request at position i in the index list has the sequence number first + i, and
// an answer is matched by that number and must concern the link asked for. Answers may come over
// several add() calls; take() gives counters only once every request is answered. The static
// parse() does it all at once and gives nullopt unless the set is complete.
constexpr quint32 first = 2;

const RtnlLinkNames& names()
{
    // Only indexes 1 to 3 are named here; the rows for answers that are read stay within them.
    static const RtnlLinkNames n{{1, {"lo", true}}, {2, {"eth0", true}}, {3, {"veth0", false}}};
    return n;
}

} // namespace

class tst_RtnlStatsReplies : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCapturedAnswersByTheLinkDumpsNames();
    void readsAnswers_data();
    void readsAnswers();
    void refusesBrokenAnswers_data();
    void refusesBrokenAnswers();
};

void tst_RtnlStatsReplies::readsTheCapturedAnswersByTheLinkDumpsNames()
{
    RtnlLinkParser links(1);
    QCOMPARE(links.add(Fixture::read("rtnl-link-before-stats-of-captured")),
             RtnlLinkParser::Progress::Done);
    const InterfaceCounters fromLinks = links.take();
    // The names go into RtnlStatsReplies below, so the link dump has to be parsed before the
    // answers.
    const RtnlLinkNames linkNames = links.takeNames();
    QCOMPARE(linkNames.value(3).name, QStringLiteral("h14c"));
    QCOMPARE(linkNames.value(2).name, QStringLiteral("h14d"));

    // Each answer came in a datagram of its own, in the order asked.
    const QByteArray answers = Fixture::read("rtnl-stats-of-veth-pair-captured");
    // The list order sets the numbering: sequence 2 belongs to index 3 (h14c) and sequence 3 to
    // index 2 (h14d).
    RtnlStatsReplies replies(first, {3, 2}, linkNames);
    // Both answers have the same size, so half of the capture is exactly one datagram. The early
    // take() between the two add() calls must not lose the first answer, as the final take() still
    // expects both links.
    const qsizetype split = answers.size() / 2;
    QCOMPARE(replies.add(answers.left(split)), RtnlStatsReplies::Progress::NeedMore);
    QVERIFY(replies.take().isEmpty()); // not before every request is answered
    QCOMPARE(replies.add(answers.mid(split)), RtnlStatsReplies::Progress::Done);
    const QStringList expected{"h14c 516 516", "h14d 516 516"};
    QCOMPARE(CountersText::describe(replies.take()), expected);
    QCOMPARE(CountersText::describe(fromLinks), expected);

    // The kernel's answer for a link that is gone.
    QCOMPARE(RtnlStatsReplies::parse(Fixture::read("rtnl-stats-of-gone-link-captured"), 10, {53},
                                     linkNames),
             std::nullopt);
}

void tst_RtnlStatsReplies::readsAnswers_data()
{
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QStringList>("expected");

    // The last argument clears the message flags: an answer about a single link is not part of a
    // multipart dump and no NLMSG_DONE follows it.
    const QByteArray eth0 = M::statsOf(first, 2, M::linkStats64(5000000000, 6), 0);
    QTest::newRow("64-bit counters past 2^32, named by index")
        << eth0 << QList<int>{2} << QStringList{"eth0 5000000000 6 physical"};
    // The answer with sequence 3 comes first but still belongs to the second index asked, so
    // matching by position would fail here.
    QTest::newRow("answers in another order than asked")
        << M::statsOf(first + 1, 3, M::linkStats64(3, 4), 0) + eth0 << QList<int>{2, 3}
        << QStringList{"eth0 5000000000 6 physical", "veth0 3 4"};
    // With one index asked, only sequence 2 is awaited. Sequences 1 and 7 lie on either side of
    // it, and even an error among them must not fail the set.
    QTest::newRow("messages of other requests passed over")
        << M::statsOf(first - 1, 3, M::linkStats64(1, 1), 0) + M::error(first + 5, -ENODEV) + eth0
        << QList<int>{2} << QStringList{"eth0 5000000000 6 physical"};
    // An answer about lo settles its request though it adds no counters; otherwise the set would
    // stay incomplete and parse() would give nullopt. The same holds for the link without 64-bit
    // statistics in the next row.
    QTest::newRow("lo left out, as a dump leaves it")
        << M::statsOf(first, 1, M::linkStats64(9, 9), 0) << QList<int>{1} << QStringList{};
    QTest::newRow("link without 64-bit statistics left out")
        << M::statsOf(first, 3, M::attribute(IFLA_STATS_LINK_XSTATS, QByteArray(8, 'x')), 0)
        << QList<int>{3} << QStringList{};
    // With no requests there is nothing to wait for, so no bytes at all already make a complete
    // result.
    QTest::newRow("nothing asked") << QByteArray() << QList<int>{} << QStringList{};
    // Two bytes are too few for a message header and would count as a cut message if they were
    // read. The explicit length is needed because the second byte is zero and would end a plain C
    // string.
    QTest::newRow("what follows the last answer passed over")
        << eth0 + QByteArray("\x02\x00", 2) << QList<int>{2}
        << QStringList{"eth0 5000000000 6 physical"};
}

void tst_RtnlStatsReplies::readsAnswers()
{
    QFETCH(QByteArray, answers);
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, expected);

    const auto counters = RtnlStatsReplies::parse(answers, first, indexes, names());
    QVERIFY(counters);
    QCOMPARE(CountersText::describe(*counters), expected);
}

void tst_RtnlStatsReplies::refusesBrokenAnswers_data()
{
    QTest::addColumn<QByteArray>("answers");

    const QByteArray eth0 = M::statsOf(first, 2, M::linkStats64(3, 4), 0);
    const QByteArray veth0 = M::statsOf(first + 1, 3, M::linkStats64(5, 6), 0);
    QTest::newRow("one request unanswered") << eth0;
    QTest::newRow("link gone: an error for one request") << eth0 + M::error(first + 1, -ENODEV);
    // The answer for veth0 is there too, so both requests are answered and only the repeated one
    // can cause the refusal.
    QTest::newRow("answered twice") << eth0 + eth0 + veth0;
    // Sequence 2 was asked about index 2, so an answer that names index 3 is refused although the
    // names know that link.
    QTest::newRow("another link than asked")
        << M::statsOf(first, 3, M::linkStats64(3, 4), 0) + veth0;
    QTest::newRow("an index the names lack")
        << M::statsOf(first, 17, M::linkStats64(3, 4), 0) + veth0;
    // The end message carries the second request's sequence number, so it cannot be passed over as
    // foreign; it still does not count as an answer.
    QTest::newRow("a dump's end instead of an answer") << eth0 + M::done(first + 1);
    QTest::newRow("message shorter than if_stats_msg")
        << eth0 + M::message(RTM_NEWSTATS, first + 1, QByteArray(8, '\0'), 0);
    QTest::newRow("64-bit statistics cut short")
        << eth0 + M::statsOf(first + 1, 3,
                             M::attribute(IFLA_STATS_LINK_64, M::linkStats64(3, 4).mid(4, 28)), 0);
    // The 40 bytes hold the message header (16), if_stats_msg (12), the attribute header (4) and
    // one counter (8), less than the length the header announces.
    QTest::newRow("cut inside a message") << eth0 + veth0.left(40);
}

void tst_RtnlStatsReplies::refusesBrokenAnswers()
{
    QFETCH(QByteArray, answers);
    const QList<int> asked{2, 3};
    QCOMPARE(RtnlStatsReplies::parse(answers, first, asked, names()), std::nullopt);
    // Nothing to take; and a failure stays one, whatever follows.
    RtnlStatsReplies replies(first, asked, names());
    const RtnlStatsReplies::Progress progress = replies.add(answers);
    // Either NeedMore or Failed is right here: a missing answer leaves the set waiting, while a
    // wrong one ends it.
    QVERIFY(progress != RtnlStatsReplies::Progress::Done);
    QVERIFY(replies.take().isEmpty());
    // Only a failed set is fed again. One that is merely waiting, as in the row with one request
    // unanswered, would rightly be completed by this valid answer for the second request.
    if (progress == RtnlStatsReplies::Progress::Failed) {
        QCOMPARE(replies.add(M::statsOf(first + 1, 3, M::linkStats64(5, 6), 0)),
                 RtnlStatsReplies::Progress::Failed);
        QVERIFY(replies.take().isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_RtnlStatsReplies)
#include "tst_rtnlstatsreplies.moc"
