// ProcStatParser on captured and hand-made /proc/stat text: which lines
// count, how the kernel's counters fold into four, and what is refused.

#include "Fixture.h"
#include "ProcStatParser.h"

#include <QTest>

Q_DECLARE_METATYPE(ProcessorTicks)

char* toString(const ProcessorTicks& t)
{
    return QTest::toString(QStringLiteral("user %1 nice %2 system %3 idle %4")
                               .arg(t.user)
                               .arg(t.nice)
                               .arg(t.system)
                               .arg(t.idle));
}

namespace {

// In the order the kernel's columns come.
ProcessorTicks ticks(qint32 user, qint32 nice, qint32 system, qint32 idle)
{
    ProcessorTicks t;
    t.user = user;
    t.nice = nice;
    t.system = system;
    t.idle = idle;
    return t;
}

constexpr qint64 two32 = qint64(1) << 32;

} // namespace

class tst_ProcStatParser : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryProcessorLineInFileOrder_data();
    void readsEveryProcessorLineInFileOrder();
    void foldsCountersAndKeepsTheirLow32Bits_data();
    void foldsCountersAndKeepsTheirLow32Bits();
    void refusesMalformedText_data();
    void refusesMalformedText();
};

void tst_ProcStatParser::readsEveryProcessorLineInFileOrder_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("processors");
    QTest::addColumn<ProcessorTicks>("first");
    QTest::addColumn<ProcessorTicks>("last");

    // system = system + irq + softirq + steal, idle = idle + iowait.
    QTest::newRow("one processor")
        << "proc-stat-1cpu" << 1 << ticks(15233, 102, 7350 + 0 + 389 + 77, 2339815 + 2011)
        << ticks(15233, 102, 7350 + 0 + 389 + 77, 2339815 + 2011);
    QTest::newRow("this machine, 15 processors")
        << "proc-stat-15cpu-captured" << 15 << ticks(1404, 0, 503 + 0 + 938 + 154, 81924 + 297)
        << ticks(3566, 0, 496 + 0 + 40 + 340, 80651 + 126);
    QTest::newRow("16 threads, niced and guest time")
        << "proc-stat-16cpu" << 16
        << ticks(776947, 18246, 158867 + 6233 + 8061 + 0, 8376198 + 23371)
        << ticks(716719, 23302, 57596 + 0 + 9655 + 0, 8029294 + 26890);
    QTest::newRow("cpu2 offline: cpu0 cpu1 cpu3")
        << "proc-stat-offline-cpu2" << 3 << ticks(90211, 311, 30112 + 0 + 2210 + 0, 5123771 + 4011)
        << ticks(91877, 298, 31009 + 0 + 989 + 0, 5117320 + 4103);
    QTest::newRow("newer kernel, two more columns")
        << "proc-stat-newer-kernel" << 2 << ticks(5821, 12, 2290 + 0 + 88 + 0, 912344 + 301)
        << ticks(6012, 9, 2511 + 0 + 42 + 0, 910937 + 287);
    QTest::newRow("600 days up, idle past 2^32")
        << "proc-stat-600-days-uptime" << 4
        << ticks(114264840, 690298, 57478400 + 688400 + 3076187 + 672424,
                 qint32(5096744251 + 8250736 - two32))
        << ticks(117423955, 14947, 32373063 + 451664 + 1684705 + 158092,
                 qint32(5100053749 + 5288153 - two32));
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
    QCOMPARE(int(result->size()), processors);
    QCOMPARE(result->front(), first);
    QCOMPARE(result->back(), last);
}

void tst_ProcStatParser::foldsCountersAndKeepsTheirLow32Bits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ProcessorTicks>("expected");

    QTest::newRow("every column in its place, guest ignored")
        << QByteArray("cpu0 1 2 3 4 5 6 7 8 9 10\n") << ticks(1, 2, 3 + 6 + 7 + 8, 4 + 5);
    QTest::newRow("eight columns are enough") << QByteArray("cpu0 10 20 30 40 50 60 70 80\n")
                                              << ticks(10, 20, 30 + 60 + 70 + 80, 40 + 50);
    QTest::newRow("counter above 2^32")
        << QByteArray("cpu0 4294967396 0 0 0 0 0 0 0 0 0\n") << ticks(100, 0, 0, 0);
    QTest::newRow("low 32 bits past 2^31 read negative")
        << QByteArray("cpu0 2147483648 0 0 0 0 0 0 0 0 0\n")
        << ticks(std::numeric_limits<qint32>::min(), 0, 0, 0);
    QTest::newRow("largest 64-bit counter")
        << QByteArray("cpu0 0 18446744073709551615 0 0 0 0 0 0\n") << ticks(0, -1, 0, 0);
    QTest::newRow("sum passes 2^32")
        << QByteArray("cpu0 0 0 4294967295 4294967295 2 1 0 0\n") << ticks(0, 0, 0, 1);
}

void tst_ProcStatParser::foldsCountersAndKeepsTheirLow32Bits()
{
    QFETCH(QByteArray, text);
    QFETCH(ProcessorTicks, expected);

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
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("aggregate line only") << QByteArray("cpu  1 2 3 4 5 6 7 8 9 10\nintr 0\n");
    QTest::newRow("extra column not a number") << QByteArray("cpu0 1 2 3 4 5 6 7 8 9 x\n");
    QTest::newRow("digits run into letters") << QByteArray("cpu0 1 2 3 4 5 6 7 8kB\n");
    QTest::newRow("counter beyond 64 bits")
        << QByteArray("cpu0 18446744073709551616 0 0 0 0 0 0 0\n");
    QTest::newRow("number glued to cpu name") << QByteArray("cpu0x 1 2 3 4 5 6 7 8\n");
}

void tst_ProcStatParser::refusesMalformedText()
{
    QFETCH(QByteArray, text);
    QVERIFY(!text.isNull()); // a fixture that failed to load
    QCOMPARE(ProcStatParser::parse(text), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_ProcStatParser)
#include "tst_procstatparser.moc"
