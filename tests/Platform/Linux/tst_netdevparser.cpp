// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// NetDevParser on captured and hand-made /proc/net/dev text, the fallback
// when the routing socket gives no answer: the counters it takes, and what
// it refuses.

#include "Fixture.h"
#include "NetDevParser.h"

#include <QTest>

namespace {

// "name rx tx" per interface, sorted.
QStringList describe(const InterfaceCounters& counters)
{
    QStringList out;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        out << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value().rx).arg(it.value().tx);
        // The expected rows never carry this suffix, so a link that the parser marks as physical
        // fails the comparison.
        if (it.value().physical)
            out.last() += QStringLiteral(" physical?");
    }
    // Rows are compared as one list, so this order is by whole string and the expected lists must
    // be written in it too.
    out.sort();
    return out;
}

// Both header lines, each with its newline. Rows that start with this fail or pass on the link
// lines alone.
const QByteArray header = "Inter-|   Receive                                                |  "
                          "Transmit\n"
                          " face |bytes    packets errs drop fifo frame compressed "
                          "multicast|bytes    packets errs drop fifo colls carrier compressed\n";

// A link line with the given received and sent bytes and made-up counts
// between them.
QByteArray line(const QByteArray& name, const QByteArray& rx, const QByteArray& tx)
{
    // Received bytes are counter 1 and sent bytes counter 9, with seven counters after each, 16 in
    // all.
    return "  " + name + ": " + rx + "  2934    0    0    0     0          0         0 " + tx +
           "    1707    0    0    0     0       0          0\n";
}

} // namespace

// Qt Test calls each _data slot first, then runs the slot of the same name once for each row it
// added.
class tst_NetDevParser : public QObject
{
    Q_OBJECT

private slots:
    void readsTheByteCounters_data();
    void readsTheByteCounters();
    void refusesMalformedText_data();
    void refusesMalformedText();
};

void tst_NetDevParser::readsTheByteCounters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    // The same moment as the routing-socket dumps in rtnl-link-*-captured.
    QTest::newRow("this machine") << Fixture::read("net-dev-captured")
                                  << QStringList{"eth0 91666693 145035", "ifb0 0 0", "ifb1 0 0"};
    QTest::newRow("namespace of software links")
        << Fixture::read("net-dev-namespace-captured")
        << QStringList{"br0 0 914", "ifbx 0 0",    "mv0 0 0",    "tap0 0 0",
                       "tun0 0 0",  "vx0 726 726", "vx1 726 726"};
    // The first figure does not fit in 32 bits; the second is 2^64 - 1, the largest a quint64
    // holds.
    QTest::newRow("64-bit counters") << header + line("eth0", "5000000000", "18446744073709551615")
                                     << QStringList{"eth0 5000000000 18446744073709551615"};
    // Kernels before 2.6.x printed "%6s:%8lu": a wide counter touches the
    // colon.
    QTest::newRow("no space after the colon")
        << header + "enp3s0f1:123456789 2934 0 0 0 0 0 0 42 1707 0 0 0 0 0 0\n"
        << QStringList{"enp3s0f1 123456789 42"};
    // 18 counters: the two extra ones are ignored and sent bytes are still the ninth.
    QTest::newRow("tabs and extra columns of a newer kernel")
        << header + "\teth0:\t1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
        << QStringList{"eth0 1 9"};
    // The two eth0 lines add up to 1 + 10 = 11 received and 2 + 20 = 22 sent.
    QTest::newRow("lo left out, names summed")
        << header + line("lo", "5", "5") + line("eth0", "1", "2") + line("eth0", "10", "20")
        << QStringList{"eth0 11 22"};
    // A full header with no links is a valid, empty result, unlike the empty text refused below.
    QTest::newRow("no links") << header << QStringList{};
}

void tst_NetDevParser::readsTheByteCounters()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);

    const auto counters = NetDevParser::parse(text);
    // Ends the test function on a refusal, before the optional is dereferenced.
    QVERIFY(counters);
    QCOMPARE(describe(*counters), expected);
}

void tst_NetDevParser::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");

    const QByteArray captured = Fixture::read("net-dev-captured");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut inside a line") << captured.chopped(12);
    QTest::newRow("cut inside the header") << captured.left(40);
    // Keeps the newline, so the text ends on a whole line and only the second header line is
    // absent.
    QTest::newRow("one header line only") << header.left(header.indexOf('\n') + 1);
    // Two link lines, as many as the header has: skipping two lines unchecked would yield an empty
    // result instead of a refusal.
    QTest::newRow("no header") << line("eth0", "1", "2") + line("eth1", "1", "2");
    QTest::newRow("no colon") << header + "  eth0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n";
    QTest::newRow("no name") << header + "  : 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n";
    QTest::newRow("15 counters") << header + "  eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n";
    QTest::newRow("a negative counter") << header + line("eth0", "-1", "2");
    QTest::newRow("letters in a counter") << header + line("eth0", "12a4", "2");
    // One more than the largest value accepted above, and in the sent column, so the valid
    // received figure does not save the line.
    QTest::newRow("counter past 2^64") << header + line("eth0", "1", "18446744073709551616");
    // line() already ends in a newline, so the extra one makes an empty line.
    QTest::newRow("blank line") << header + line("eth0", "1", "2") + "\n";
}

void tst_NetDevParser::refusesMalformedText()
{
    QFETCH(QByteArray, text);
    // One bad line refuses the whole text; the good links before it are not returned.
    QCOMPARE(NetDevParser::parse(text), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_NetDevParser)
#include "tst_netdevparser.moc"
