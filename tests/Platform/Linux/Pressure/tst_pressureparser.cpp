// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PressureParser on captured and hand-made /proc/pressure text: the "some"
// line's total, and what it refuses.

#include "Fixture.h"
#include "PressureParser.h"

#include <QTest>

// Checks the parser one table row at a time: Qt Test runs the data slot first, then the test slot
// once for each row. A row pairs a text with the total it must give, or with an empty optional
// when the text must be refused.
class tst_PressureParser : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSomeTotal_data();
    void readsTheSomeTotal();
};

void tst_PressureParser::readsTheSomeTotal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<quint64>>("expected");

    // The stream operator needs the column's exact type, so a bare 42, an int, would not fit.
    const auto total = [](quint64 value) { return std::optional<quint64>(value); };
    const std::optional<quint64> none;
    QTest::newRow("this machine's cpu, with its full line of zeros")
        << Fixture::read("pressure-cpu-captured") << total(433632745);
    // A total of 0 is a reading, and does not compare equal to none.
    QTest::newRow("this machine's memory, never stalled")
        << Fixture::read("pressure-memory-captured") << total(0);
    QTest::newRow("this machine's io, some and full")
        << Fixture::read("pressure-io-captured") << total(13606115);
    // Linux before 5.13 had no full line for the processors.
    QTest::newRow("some line alone")
        << QByteArray("some avg10=1.00 avg60=0.50 avg300=0.10 total=42\n") << total(42);
    // The totals differ, so taking the first one found would give 7 and fail.
    QTest::newRow("full line first")
        << QByteArray("full avg10=0.00 avg60=0.00 avg300=0.00 total=7\n"
                      "some avg10=0.00 avg60=0.00 avg300=0.00 total=9\n")
        << total(9);
    // The largest value a quint64 holds, 2^64 - 1.
    QTest::newRow("total anywhere on the line")
        << QByteArray("some total=18446744073709551615 avg10=0.00\n")
        << total(18446744073709551615ull);

    // Without the newline, 12 may be only the start of a longer number such as 123.
    QTest::newRow("cut before the newline")
        << QByteArray("some avg10=0.00 avg60=0.00 avg300=0.00 total=12") << none;
    QTest::newRow("no some line") << QByteArray("full avg10=0.00 total=7\n") << none;
    QTest::newRow("some without total") << QByteArray("some avg10=0.00 avg60=0.00\n") << none;
    QTest::newRow("total not a number") << QByteArray("some total=12a\n") << none;
    QTest::newRow("total empty") << QByteArray("some total=\n") << none;
    // One more than the largest quint64; it must not wrap to 0.
    QTest::newRow("total beyond 64 bits")
        << QByteArray("some total=18446744073709551616\n") << none;
    QTest::newRow("a word that only starts with some") << QByteArray("something total=5\n") << none;
    // Empty but not null, so it passes the isNull() check and reaches the parser.
    QTest::newRow("empty") << QByteArray("") << none;
}

void tst_PressureParser::readsTheSomeTotal()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<quint64>, expected);

    QVERIFY(!text.isNull()); // a fixture that failed to load
    QCOMPARE(PressureParser::someTotal(text), expected);
}

QTEST_APPLESS_MAIN(tst_PressureParser)
#include "tst_pressureparser.moc"
