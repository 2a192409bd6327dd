// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// SysfsValue on the texts of sysfs attributes: numbers, lines and lists,
// each ending in the newline the kernel writes, and what it refuses.

#include "SysfsValue.h"

#include <QTest>

// Checks the three readers of SysfsValue, each of which turns the full text of an attribute into
// an optional value: integer() for one number, line() for one line of text and integers() for a
// list. All of them need the closing newline as proof that the text is complete, and refuse the
// whole text instead of giving a partial value. Each reader has a data slot with texts and
// expected results and a slot that compares them.
class tst_SysfsValue : public QObject
{
    Q_OBJECT

private slots:
    void readsIntegers_data();
    void readsIntegers();
    void readsLines_data();
    void readsLines();
    void readsLists_data();
    void readsLists();
};

void tst_SysfsValue::readsIntegers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<qint64>>("expected");
    // Rows must stream exactly the column's type, so both the absent value and the plain numbers
    // are given as optionals.
    const std::optional<qint64> none;

    QTest::newRow("m°C") << QByteArray("61250\n") << std::optional<qint64>(61250);
    QTest::newRow("negative, a disconnected input")
        << QByteArray("-128000\n") << std::optional<qint64>(-128000);
    QTest::newRow("zero") << QByteArray("0\n") << std::optional<qint64>(0);
    QTest::newRow("largest") << QByteArray("9223372036854775807\n")
                             << std::optional<qint64>(9223372036854775807LL);
    // The smallest value comes from numeric_limits because C++ reads a minus and a literal
    // separately, and 9223372036854775808 does not fit in a signed 64-bit literal.
    QTest::newRow("smallest") << QByteArray("-9223372036854775808\n")
                              << std::optional<qint64>(std::numeric_limits<qint64>::min());
    // Without the newline the figure may have lost its last digits.
    QTest::newRow("cut short") << QByteArray("6125") << none;
    // One more than the largest value is refused, neither wrapped to a negative number nor held at
    // the limit.
    QTest::newRow("beyond 64 bits") << QByteArray("9223372036854775808\n") << none;
    QTest::newRow("empty line") << QByteArray("\n") << none;
    QTest::newRow("minus alone") << QByteArray("-\n") << none;
    QTest::newRow("a word") << QByteArray("<unsupported>\n") << none;
    // A single number allows no blanks around it, whereas integers() accepts them.
    QTest::newRow("trailing blank") << QByteArray("42 \n") << none;
    QTest::newRow("two lines") << QByteArray("1\n2\n") << none;
    QTest::newRow("empty") << QByteArray() << none;
}

void tst_SysfsValue::readsIntegers()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(SysfsValue::integer(text), expected);
}

void tst_SysfsValue::readsLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<QString>>("expected");
    // Wraps the text in an optional that holds a value, so that an expected line differs in kind
    // from the empty optional of the refused rows.
    const auto line = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };

    QTest::newRow("chip name") << QByteArray("k10temp\n") << line("k10temp");
    QTest::newRow("label with blanks") << QByteArray("Package id 0\n") << line("Package id 0");
    // A newline alone is a complete line without text, which is a value; for integer() the same
    // text is no number and is refused.
    QTest::newRow("empty label") << QByteArray("\n") << line("");
    QTest::newRow("cut short, k10tem") << QByteArray("k10temp") << std::optional<QString>();
    QTest::newRow("two lines") << QByteArray("a\nb\n") << std::optional<QString>();
}

void tst_SysfsValue::readsLines()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(SysfsValue::line(text), expected);
}

void tst_SysfsValue::readsLists_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<QList<int>>>("expected");
    using List = std::optional<QList<int>>;

    QTest::newRow("two processors") << QByteArray("0 8\n") << List(QList<int>{0, 8});
    QTest::newRow("one") << QByteArray("3\n") << List(QList<int>{3});
    // Runs of blanks and tabs count as one separator, and those at either end add no elements.
    QTest::newRow("blanks around") << QByteArray(" 1  2\t3 \n") << List(QList<int>{1, 2, 3});
    // An empty list is a valid answer, to be told apart from the nullopt of a refused text.
    QTest::newRow("offline policy, empty") << QByteArray("\n") << List(QList<int>());
    // Without the newline, "0 8" might be the start of "0 80".
    QTest::newRow("cut short") << QByteArray("0 8") << List();
    // One bad element refuses the whole list; the 0 before it is not returned.
    QTest::newRow("negative") << QByteArray("0 -1\n") << List();
    // This is one past the largest 32-bit int, so it is refused and not wrapped to a negative
    // number.
    QTest::newRow("past int") << QByteArray("2147483648\n") << List();
    QTest::newRow("a range, not this format") << QByteArray("0-3\n") << List();
}

void tst_SysfsValue::readsLists()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<QList<int>>, expected);
    QCOMPARE(SysfsValue::integers(text), expected);
}

QTEST_APPLESS_MAIN(tst_SysfsValue)
#include "tst_sysfsvalue.moc"
