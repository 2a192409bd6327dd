// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// InterfaceCounterTable, which both listings of the links (the routing
// socket's dump and /proc/net/dev) feed: which names count, how they are
// kept and how entries of one name add up.

#include "CountersText.h"
#include "InterfaceCounterTable.h"

#include <QTest>

namespace {

// One call of add() as a row writes it. The physical mark comes last and defaults to false, so
// rows name it only where it is set.
struct Entry
{
    QByteArray name;
    quint64 rx = 0;
    quint64 tx = 0;
    bool physical = false;
};

} // namespace

Q_DECLARE_METATYPE(QList<Entry>)

class tst_InterfaceCounterTable : public QObject
{
    Q_OBJECT

private slots:
    void gathersEntriesByName_data();
    void gathersEntriesByName();
    void takeEmptiesTheTable();
};

// The expected lines are in the order of the names' character codes, so a leading blank comes
// before capitals and capitals before small letters: " eth0", "LO", "Lo0", "eth0".
void tst_InterfaceCounterTable::gathersEntriesByName_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QStringList>("expected");

    constexpr quint64 u64max = ~quint64(0);
    // The loopback names are matched whole. A test for the prefix "lo" would lose lo1 and lo0x,
    // which are ordinary links here.
    QTest::newRow("lo and lo0 left out, lo1 and lo0x counted")
        << QList<Entry>{{"lo", 500, 500},
                        {"lo0", 600, 600},
                        {"lo1", 1, 2},
                        {"lo0x", 3, 4},
                        {"eth0", 5, 6, true}}
        << QStringList{"eth0 5 6 physical", "lo0x 3 4", "lo1 1 2"};
    QTest::newRow("only loopback") << QList<Entry>{{"lo0", 1, 1}, {"lo", 2, 2}} << QStringList{};
    QTest::newRow("names kept exactly")
        << QList<Entry>{{"LO", 1, 1},
                        {"Lo0", 2, 2},
                        {" eth0", 3, 3},
                        {"eth0", 4, 4},
                        {"wlan-\xc3\xa9t\xc3\xa9", 5, 5}}
        << QStringList{" eth0 3 3", "LO 1 1", "Lo0 2 2", "eth0 4 4",
                       QString::fromUtf8("wlan-\xc3\xa9t\xc3\xa9 5 5")};
    // The sums are 100 + 30 and 200 + 40. The mark arrives with the second bond0 entry, so it has
    // to be merged in and not just taken from the first.
    QTest::newRow("same name summed, physical if any entry is")
        << QList<Entry>{{"bond0", 100, 200}, {"eth0", 1, 1}, {"bond0", 30, 40, true}}
        << QStringList{"bond0 130 240 physical", "eth0 1 1"};
    // A signed or 32-bit step on the way would spoil these: the first is the largest 64-bit value
    // and the second is 2 to the power of 40.
    QTest::newRow("64-bit counters kept whole")
        << QList<Entry>{{"eth0", u64max, quint64(1) << 40}}
        << QStringList{"eth0 18446744073709551615 1099511627776"};
    // An empty name and a null one are treated alike.
    QTest::newRow("unnamed entries skipped")
        << QList<Entry>{{"", 2, 2}, {QByteArray(), 1, 1}, {"eth0", 3, 3}}
        << QStringList{"eth0 3 3"};
    QTest::newRow("no entries") << QList<Entry>{} << QStringList{};
}

void tst_InterfaceCounterTable::gathersEntriesByName()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QStringList, expected);

    InterfaceCounterTable table;
    for (const Entry& e : entries)
        table.add(e.name, e.rx, e.tx, e.physical);
    QCOMPARE(CountersText::describe(table.take()), expected);
}

void tst_InterfaceCounterTable::takeEmptiesTheTable()
{
    InterfaceCounterTable table;
    table.add("eth0", 10, 20, true);
    QCOMPARE(CountersText::describe(table.take()), QStringList{"eth0 10 20 physical"});
    QVERIFY(table.take().isEmpty());
    // The same name starts afresh after take(): 1 and 2, not 11 and 22, and the earlier physical
    // mark is gone too.
    table.add("eth0", 1, 2, false);
    QCOMPARE(CountersText::describe(table.take()), QStringList{"eth0 1 2"});
}

QTEST_APPLESS_MAIN(tst_InterfaceCounterTable)
#include "tst_interfacecountertable.moc"
