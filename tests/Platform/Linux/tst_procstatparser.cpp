// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ProcStatParser on captured and hand-made /proc/stat text: which lines
// count, how the kernel's counters fold into four, and what is refused.

#include "Fixture.h"
#include "ProcStatParser.h"

#include <QTest>

// Gives ProcStatParser::parse() whole fixtures and single hand-made lines and compares the
// ProcessorTicks it returns, one per processor number. The tests cover the number and ends of the
// list, the place a processor gets, the arithmetic on its counters, and the texts for which there
// must be no result. Sums are kept as signed 32-bit values, so an expected figure may be wrapped
// or negative. Declaring the metatype lets ProcessorTicks be a column of a test table.
Q_DECLARE_METATYPE(ProcessorTicks)

char* toString(const ProcessorTicks& t)
{
    // QCOMPARE finds this overload through the argument's type and prints both sides with it when
    // they differ. QTest::toString() allocates the text, and QCOMPARE frees it.
    return QTest::toString(QStringLiteral("user %1 nice %2 system %3 idle %4%5")
                               .arg(t.user)
                               .arg(t.nice)
                               .arg(t.system)
                               .arg(t.idle)
                               .arg(t.online ? "" : " offline"));
}

namespace {

// In the order the kernel's columns come.
constexpr qint64 two32 = qint64(1) << 32;

} // namespace

class tst_ProcStatParser : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryProcessorLineInFileOrder_data();
    void readsEveryProcessorLineInFileOrder();
    void keysProcessorsByTheirNumber_data();
    void keysProcessorsByTheirNumber();
    void foldsCountersAndKeepsTheirLow32Bits_data();
    void foldsCountersAndKeepsTheirLow32Bits();
    void refusesMalformedText_data();
    void refusesMalformedText();
};

void tst_ProcStatParser::readsEveryProcessorLineInFileOrder_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("processors");
    // The initializers below follow the order of the struct's members, as C++ demands, with nice
    // last; in the kernel's line nice is the second column. Members left out keep their defaults.
    QTest::addColumn<ProcessorTicks>("first");
    QTest::addColumn<ProcessorTicks>("last");

    // system = system + irq + softirq + steal, idle = idle + iowait.
    QTest::newRow("one processor")
        << "proc-stat-1cpu" << 1
        << ProcessorTicks{.user = 15233,
                          .system = 7350 + 0 + 389 + 77,
                          .idle = 2339815 + 2011,
                          .nice = 102}
        << ProcessorTicks{
               .user = 15233, .system = 7350 + 0 + 389 + 77, .idle = 2339815 + 2011, .nice = 102};
    QTest::newRow("this machine, 15 processors")
        << "proc-stat-15cpu-captured" << 15
        << ProcessorTicks{.user = 1404, .system = 503 + 0 + 938 + 154, .idle = 81924 + 297}
        << ProcessorTicks{.user = 3566, .system = 496 + 0 + 40 + 340, .idle = 80651 + 126};
    // The kernel already counts guest time within user and nice, so adding the guest columns would
    // count it twice.
    QTest::newRow("16 threads, niced and guest time")
        << "proc-stat-16cpu" << 16
        << ProcessorTicks{.user = 776947,
                          .system = 158867 + 6233 + 8061 + 0,
                          .idle = 8376198 + 23371,
                          .nice = 18246}
        << ProcessorTicks{.user = 716719,
                          .system = 57596 + 0 + 9655 + 0,
                          .idle = 8029294 + 26890,
                          .nice = 23302};
    // Three processors have a line, but four places are expected: the missing cpu2 keeps one, so
    // that cpu3 stays at index 3.
    QTest::newRow("cpu2 offline: cpu0 cpu1 cpu3")
        << "proc-stat-offline-cpu2" << 4
        << ProcessorTicks{.user = 90211,
                          .system = 30112 + 0 + 2210 + 0,
                          .idle = 5123771 + 4011,
                          .nice = 311}
        << ProcessorTicks{
               .user = 91877, .system = 31009 + 0 + 989 + 0, .idle = 5117320 + 4103, .nice = 298};
    QTest::newRow("newer kernel, two more columns")
        << "proc-stat-newer-kernel" << 2
        << ProcessorTicks{.user = 5821,
                          .system = 2290 + 0 + 88 + 0,
                          .idle = 912344 + 301,
                          .nice = 12}
        << ProcessorTicks{
               .user = 6012, .system = 2511 + 0 + 42 + 0, .idle = 910937 + 287, .nice = 9};
    // The first idle sum is 5096744251 + 8250736 = 5104994987; less 2^32 that leaves 810027691,
    // which fits a qint32.
    QTest::newRow("600 days up, idle past 2^32")
        << "proc-stat-600-days-uptime" << 4
        << ProcessorTicks{.user = 114264840,
                          .system = 57478400 + 688400 + 3076187 + 672424,
                          .idle = qint32(5096744251 + 8250736 - two32),
                          .nice = 690298}
        << ProcessorTicks{.user = 117423955,
                          .system = 32373063 + 451664 + 1684705 + 158092,
                          .idle = qint32(5100053749 + 5288153 - two32),
                          .nice = 14947};
}

void tst_ProcStatParser::readsEveryProcessorLineInFileOrder()
{
    QFETCH(QString, fixture);
    QFETCH(int, processors);
    QFETCH(ProcessorTicks, first);
    QFETCH(ProcessorTicks, last);

    const QByteArray text = Fixture::read(fixture);
    QVERIFY2(!text.isEmpty(), qPrintable(fixture));
    const auto result = ProcStatParser::parse(text);
    QVERIFY(result);
    // The count comes before front() and back(), which are undefined on an empty list.
    QCOMPARE(int(result->size()), processors);
    QCOMPARE(result->front(), first);
    QCOMPARE(result->back(), last);
}

void tst_ProcStatParser::keysProcessorsByTheirNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    // Each place's user ticks, -1 for a place marked offline.
    QTest::addColumn<QList<int>>("places");

    QTest::newRow("captured with cpu2 offline")
        << Fixture::read("proc-stat-offline-cpu2") << QList<int>{90211, 88723, -1, 91877};
    QTest::newRow("the first one offline")
        << QByteArray("cpu1 11 0 0 0 0 0 0 0\ncpu2 12 0 0 0 0 0 0 0\n") << QList<int>{-1, 11, 12};
    QTest::newRow("several gaps")
        << QByteArray("cpu0 10 0 0 0 0 0 0 0\ncpu3 13 0 0 0 0 0 0 0\ncpu5 15 0 0 0 0 0 0 0\n")
        << QList<int>{10, -1, -1, 13, -1, 15};
    // The place follows the number in the name and not the order of the lines.
    QTest::newRow("out of order") << QByteArray("cpu1 11 0 0 0 0 0 0 0\ncpu0 10 0 0 0 0 0 0 0\n")
                                  << QList<int>{10, 11};
    // An offline processor leaves a gap only below a higher number. The list ends at the highest
    // number seen, as nothing in the text tells of one beyond it.
    QTest::newRow("the last one offline is not there")
        << QByteArray("cpu0 10 0 0 0 0 0 0 0\ncpu1 11 0 0 0 0 0 0 0\n") << QList<int>{10, 11};
    // 8191 offline places and then the processor itself make 8192. The next number, 8192, is among
    // the refused texts.
    QTest::newRow("the highest number taken")
        << QByteArray("cpu8191 1 0 0 0 0 0 0 0\n") << (QList<int>(8191, -1) << 1);
    // Just a newline follows the last eight digits, so code that takes digits in blocks is closest
    // to the end of the text here.
    QTest::newRow("the text ends in eight digits")
        << QByteArray("cpu0 7 0 0 0 0 0 0 0\ncpu1 12345678 0 0 0 0 0 0 12345678\n")
        << QList<int>{7, 12345678};
}

void tst_ProcStatParser::keysProcessorsByTheirNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, places);

    const auto result = ProcStatParser::parse(text);
    QVERIFY(result);
    QList<int> got;
    for (const ProcessorTicks& t : *result) {
        // An offline place must hold nothing but defaults, so that no counter is left over in it.
        // The -1 put in the list is this test's own mark; the rows use no user count that reads as
        // -1.
        if (!t.online)
            QCOMPARE(t, ProcessorTicks{.online = false});
        got.append(t.online ? t.user : -1);
    }
    QCOMPARE(got, places);
}

void tst_ProcStatParser::foldsCountersAndKeepsTheirLow32Bits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ProcessorTicks>("expected");

    // Different numbers in the columns make a mix-up show: system is 24 and idle 9, while guest
    // time added to user would give 10 instead of 1.
    QTest::newRow("every column in its place, guest ignored")
        << QByteArray("cpu0 1 2 3 4 5 6 7 8 9 10\n")
        << ProcessorTicks{.user = 1, .system = 3 + 6 + 7 + 8, .idle = 4 + 5, .nice = 2};
    QTest::newRow("eight columns are enough")
        << QByteArray("cpu0 10 20 30 40 50 60 70 80\n")
        << ProcessorTicks{.user = 10, .system = 30 + 60 + 70 + 80, .idle = 40 + 50, .nice = 20};
    // 4294967396 - 4294967296 = 100: the upper 32 bits are dropped, not clamped.
    QTest::newRow("counter above 2^32")
        << QByteArray("cpu0 4294967396 0 0 0 0 0 0 0 0 0\n") << ProcessorTicks{.user = 100};
    QTest::newRow("low 32 bits past 2^31 read negative")
        << QByteArray("cpu0 2147483648 0 0 0 0 0 0 0 0 0\n")
        << ProcessorTicks{.user = std::numeric_limits<qint32>::min()};
    // 2^64 - 1 has its low 32 bits all set, which is -1 as a signed number. One more is refused as
    // beyond 64 bits.
    QTest::newRow("largest 64-bit counter")
        << QByteArray("cpu0 0 18446744073709551615 0 0 0 0 0 0\n") << ProcessorTicks{.nice = -1};
    // 1234567890123456 is 287445 × 2^32 + 1015724736, and the remainder is kept.
    QTest::newRow("eight digits, nine and sixteen")
        << QByteArray("cpu0 12345678 123456789 1234567890123456 0 0 0 0 0\n")
        << ProcessorTicks{.user = 12345678, .system = 1015724736, .nice = 123456789};
    QTest::newRow("twelve digits, zero-padded")
        << QByteArray("cpu0 000000000042 000000000000 000012345678 000000000007 0 0 0 0\n")
        << ProcessorTicks{.user = 42, .system = 12345678, .idle = 7};
    // Here the sums wrap rather than the counters: system is 4294967295 + 1 = 2^32 and becomes 0,
    // idle is 4294967295 + 2 and becomes 1.
    QTest::newRow("sum passes 2^32")
        << QByteArray("cpu0 0 0 4294967295 4294967295 2 1 0 0\n") << ProcessorTicks{.idle = 1};
}

void tst_ProcStatParser::foldsCountersAndKeepsTheirLow32Bits()
{
    QFETCH(QByteArray, text);
    QFETCH(ProcessorTicks, expected);

    // The row's line is set among others as in a real file. The size of 1 below shows that neither
    // the aggregate line, which has no number after cpu, nor intr and ctxt count as processors.
    const auto result =
        ProcStatParser::parse(QByteArray("cpu  0 0 0 0 0 0 0 0 0 0\n") + text + "intr 0\nctxt 0\n");
    QVERIFY(result);
    QCOMPARE(int(result->size()), 1);
    QCOMPARE(result->front(), expected);
}

void tst_ProcStatParser::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("older kernel, seven columns") << Fixture::read("proc-stat-old-kernel-2.6.9");
    QTest::newRow("cut inside the eighth column") << Fixture::read("proc-stat-truncated");
    QTest::newRow("a dash for a counter") << Fixture::read("proc-stat-non-number");
    // QByteArray("") is empty but not null, which matters because the test takes a null text for a
    // fixture that did not load.
    QTest::newRow("empty") << QByteArray("");
    // No processor line at all is a refusal, not an empty list.
    QTest::newRow("aggregate line only") << QByteArray("cpu  1 2 3 4 5 6 7 8 9 10\nintr 0\n");
    // The columns past the eighth do not enter the sums, yet they still have to be numbers.
    QTest::newRow("extra column not a number") << QByteArray("cpu0 1 2 3 4 5 6 7 8 9 x\n");
    QTest::newRow("digits run into letters") << QByteArray("cpu0 1 2 3 4 5 6 7 8kB\n");
    QTest::newRow("a letter among eight digits") << QByteArray("cpu0 1 2 3 4 5 6 7 1234x678\n");
    QTest::newRow("a dash after eight digits") << QByteArray("cpu0 12345678-1 2 3 4 5 6 7 8\n");
    QTest::newRow("counter beyond 64 bits")
        << QByteArray("cpu0 18446744073709551616 0 0 0 0 0 0 0\n");
    QTest::newRow("number glued to cpu name") << QByteArray("cpu0x 1 2 3 4 5 6 7 8\n");
    // Neither line is preferred over the other; the whole text is refused, though the first two
    // lines alone would be taken.
    QTest::newRow("a processor listed twice")
        << QByteArray("cpu0 1 2 3 4 5 6 7 8\ncpu1 1 2 3 4 5 6 7 8\ncpu0 1 2 3 4 5 6 7 8\n");
    QTest::newRow("processor number past the kernel's limit")
        << QByteArray("cpu8192 1 2 3 4 5 6 7 8\n");
    // A number too large for 64 bits must not wrap round to one that would be accepted.
    QTest::newRow("processor number past 64 bits")
        << QByteArray("cpu99999999999999999999999 1 2 3 4 5 6 7 8\n");
}

void tst_ProcStatParser::refusesMalformedText()
{
    QFETCH(QByteArray, text);
    QVERIFY(!text.isNull()); // a fixture that failed to load
    QCOMPARE(ProcStatParser::parse(text), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_ProcStatParser)
#include "tst_procstatparser.moc"
