// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PrometheusTextParser on a captured node_exporter 1.5 reply and on
// hand-made text: the figures it takes, how it turns processor seconds back
// into ticks, and the values and lines it refuses without losing the rest.

#include "DeviceBytes.h"
#include "Fixture.h"
#include "PressureSeconds.h"
#include "PrometheusTextParser.h"

#include <QTest>

#include <clocale>

// Feeds exposition text to PrometheusTextParser::parse() and checks the NodeReading it returns. A
// captured reply pins the real figures, while small helpers build text for one processor, for
// memory or for many numbered series, so that a row can spoil one thing and see what else
// survives. Unusable values leave out their own group of figures; too many series or devices
// refuse the whole reply with a problem text. Several rows depend on the helpers' fixed values and
// line counts, so changing a helper changes what those rows expect.
Q_DECLARE_METATYPE(ProcessorTicks)

char* toString(const ProcessorTicks& t)
{
    // QCOMPARE finds this overload by the argument's type and prints both sides with it when they
    // differ. QTest::toString() allocates the text and QCOMPARE frees it, so a pointer to a local
    // buffer would not do here.
    return QTest::toString(QStringLiteral("user %1 nice %2 system %3 idle %4")
                               .arg(t.user)
                               .arg(t.nice)
                               .arg(t.system)
                               .arg(t.idle));
}

namespace {

// Takes the four counts in the order of /proc/stat's first columns; fields beyond these keep the
// defaults of ProcessorTicks.
ProcessorTicks ticks(qint32 user, qint32 nice, qint32 system, qint32 idle)
{
    ProcessorTicks t;
    t.user = user;
    t.nice = nice;
    t.system = system;
    t.idle = idle;
    return t;
}

// One processor's eight modes, as node_exporter writes them.
QByteArray processor(int cpu, const QByteArray& user, const QByteArray& idle = "100")
{
    QByteArray text;
    const QByteArray prefix =
        "node_cpu_seconds_total{cpu=\"" + QByteArray::number(cpu) + "\",mode=\"";
    // The first element names its type because nested braces alone give the loop nothing to deduce
    // one from. With the default idle, the fixed modes add up to 100 + 1 = 101 s idle and 2 + 0 +
    // 0.5 + 0 = 2.5 s system.
    for (const auto& [mode, value] : {std::pair<QByteArray, QByteArray>{"idle", idle},
                                      {"iowait", "1"},
                                      {"irq", "0"},
                                      {"nice", "0"},
                                      {"softirq", "0.5"},
                                      {"steal", "0"},
                                      {"system", "2"},
                                      {"user", user}})
        text += prefix + mode + "\"} " + value + '\n';
    return text;
}

// Its five lines count towards the series limit in refusesMoreThanAnyHostHas, so adding or
// removing one shifts the boundary tested there. Available less free is 5e9 - 2e9 = 3e9 bytes.
const QByteArray memory = "node_memory_MemTotal_bytes 8e+09\n"
                          "node_memory_MemFree_bytes 2e+09\n"
                          "node_memory_MemAvailable_bytes 5e+09\n"
                          "node_memory_SwapTotal_bytes 4e+09\n"
                          "node_memory_SwapFree_bytes 3e+09\n";

} // namespace

class tst_PrometheusTextParser : public QObject
{
    Q_OBJECT

private slots:
    void readsCapturedReply();
    void turnsSecondsIntoTicks_data();
    void turnsSecondsIntoTicks();
    void keepsProcessorsByNumber();
    void leavesOutUnusableValues_data();
    void leavesOutUnusableValues();
    void readsTheFormatsVariants_data();
    void readsTheFormatsVariants();
    void splitsMemoryAsMemInfo_data();
    void splitsMemoryAsMemInfo();
    void tellsOtherPagesApart_data();
    void tellsOtherPagesApart();
    void ignoresTheLocale();
    void refusesMoreThanAnyHostHas_data();
    void refusesMoreThanAnyHostHas();
};

void tst_PrometheusTextParser::readsCapturedReply()
{
    const QByteArray text = Fixture::read("node-exporter-1.5-captured");
    QVERIFY(!text.isEmpty());
    const NodeReading r = PrometheusTextParser::parse(text);
    QVERIFY(r.fromNodeExporter);

    // 15 processors, in number order although the reply sorts "10" before
    // "2". cpu0: user 120.48, nice 0.01, system 23.22 + irq 0 + softirq 5.7
    // + steal 0.1, idle 797.71 + iowait 0.75.
    QVERIFY(r.processors);
    QCOMPARE(r.processors->size(), 15u);
    QCOMPARE(r.processors->at(0), ticks(12048, 1, 2322 + 570 + 10, 79771 + 75));
    // Taken in the reply's own order, index 2 would hold processor 10.
    QCOMPARE(r.processors->at(2), ticks(12538, 0, 2358 + 107 + 9, 79746 + 38));
    QCOMPARE(r.processors->at(14), ticks(23849, 0, 4452 + 94 + 12, 65999 + 390));

    QVERIFY(r.memory);
    QCOMPARE(r.memory->physicalBytes, 25270345728ull);
    // With a page of one byte, the page counts below are plain bytes.
    QCOMPARE(r.memory->pageSize, 1ull);
    QCOMPARE(r.memory->freePages, 20477952000ull);
    // What can be reclaimed is the available memory beyond the free: 1996402688 bytes.
    QCOMPARE(r.memory->reclaimablePages, 22474354688ull - 20477952000ull);
    QCOMPARE(r.memory->swapTotalBytes, 0ull);
    // An optional holding 0 means the reply stated no swap; an empty one would mean it said
    // nothing of swap.
    QCOMPARE(r.swapTotalBytes, std::optional<quint64>(0));
    QCOMPARE(r.swapFreeBytes, std::optional<quint64>(0));

    // Free and available differ widely here, so mixing the two up would fail.
    QCOMPARE(r.rootFileSystem.sizeBytes, std::optional<quint64>(270553174016ull));
    QCOMPARE(r.rootFileSystem.freeBytes, std::optional<quint64>(251804196864ull));
    QCOMPARE(r.rootFileSystem.availableBytes, std::optional<quint64>(83996303360ull));

    // The whole map is compared, so an interface too many fails as well as one missing.
    InterfaceCounters network;
    network.insert("eth0", ByteCounters{40907057, 80302, true});
    network.insert("ifb0", ByteCounters{0, 0, true});
    network.insert("ifb1", ByteCounters{0, 0, true});
    QCOMPARE(r.network, network);

    // The count matters for zram0: value() gives a default for a missing name, which could pass
    // for its zeros below.
    QCOMPARE(r.parts.part<DeviceBytesByName>()->size(), 2);
    QCOMPARE(r.parts.part<DeviceBytesByName>()->value("vda"),
             (DeviceBytes{1582490624ull, 3804815360ull}));
    QCOMPARE(r.parts.part<DeviceBytesByName>()->value("zram0"), (DeviceBytes{0, 0}));

    QCOMPARE(r.parts.part<PressureSeconds>()->cpuWaiting, std::optional<double>(10.223059));
    QCOMPARE(r.parts.part<PressureSeconds>()->ioWaiting, std::optional<double>(2.801829));
    QCOMPARE(r.parts.part<PressureSeconds>()->ioStalled, std::optional<double>(2.634016));
    // Zero seconds is a figure that was read, not a missing one.
    QCOMPARE(r.parts.part<PressureSeconds>()->memoryWaiting, std::optional<double>(0));
    QCOMPARE(r.parts.part<PressureSeconds>()->memoryStalled, std::optional<double>(0));
}

// Seconds become ticks of a hundredth, and the first row shows why they are rounded: 0.29 times
// 100 is 28.999999999999996 in a double, which cut off would give 28 instead of 29.
void tst_PrometheusTextParser::turnsSecondsIntoTicks_data()
{
    QTest::addColumn<QByteArray>("text");
    // A column of this type needs the Q_DECLARE_METATYPE above.
    QTest::addColumn<ProcessorTicks>("first");

    // iowait 1, softirq 0.5, system 2 in every row: system 250, idle
    // grows by 100 ticks.
    QTest::newRow("printed a hair below the tick")
        << processor(0, "0.29") << ticks(29, 0, 250, 10100);
    // 1234.5 s are 123450 ticks.
    QTest::newRow("exponent form") << processor(0, "1.2345e+03") << ticks(123450, 0, 250, 10100);
    // 50,000,000 s of idle time is 5e9 ticks: past 32 bits, kept to the
    // low 32 as /proc/stat's counters are.
    QTest::newRow("past 32 bits") << processor(0, "1", "5e7")
                                  << ticks(100, 0, 250,
                                           qint32(quint32((5000000000ull + 100) & 0xffffffffu)));
    // The four modes that some hosts lack count as zero, so system stays 200 and idle 400. A
    // missing idle is another matter: it loses the processors, as a row of leavesOutUnusableValues
    // shows.
    QByteArray modesLeftOut = "node_cpu_seconds_total{cpu=\"0\",mode=\"user\"} 3\n"
                              "node_cpu_seconds_total{cpu=\"0\",mode=\"nice\"} 1\n"
                              "node_cpu_seconds_total{cpu=\"0\",mode=\"system\"} 2\n"
                              "node_cpu_seconds_total{cpu=\"0\",mode=\"idle\"} 4\n";
    QTest::newRow("host without iowait, irq, softirq and steal")
        << modesLeftOut << ticks(300, 100, 200, 400);
    // The kernel already counts guest time within user time. Adding the 9 s here would count it
    // twice and give 1000 ticks instead of 100.
    QTest::newRow("guest time is not a mode")
        << processor(0, "1") + "node_cpu_guest_seconds_total{cpu=\"0\",mode=\"user\"} 9\n"
        << ticks(100, 0, 250, 10100);
}

void tst_PrometheusTextParser::turnsSecondsIntoTicks()
{
    QFETCH(QByteArray, text);
    QFETCH(ProcessorTicks, first);
    const NodeReading r = PrometheusTextParser::parse(text);
    QVERIFY(r.processors);
    QCOMPARE(r.processors->size(), 1u);
    // The row past 32 bits expects 5000000100 - 4294967296 = 705032804 idle ticks.
    QCOMPARE(r.processors->front(), first);
}

void tst_PrometheusTextParser::keepsProcessorsByNumber()
{
    // Processor 1 is offline: the host lists 0 and 2 only.
    const NodeReading r = PrometheusTextParser::parse(processor(2, "7") + processor(0, "5"));
    QVERIFY(r.processors);
    // The list is as long as the highest number plus one, whatever order the lines came in. The
    // gap at 1 is filled with an entry marked offline, so an index stays a processor's number.
    QCOMPARE(r.processors->size(), 3u);
    QCOMPARE(r.processors->at(0).user, 500);
    QVERIFY(!r.processors->at(1).online);
    QCOMPARE(r.processors->at(2).user, 700);
}

void tst_PrometheusTextParser::leavesOutUnusableValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("processors");
    QTest::addColumn<bool>("memory");
    QTest::addColumn<int>("interfaces");

    // The two directions differ, so that swapping them shows in the check of eth0.
    const QByteArray eth0 = "node_network_receive_bytes_total{device=\"eth0\"} 10\n"
                            "node_network_transmit_bytes_total{device=\"eth0\"} 20\n";
    // The base that many rows add to: two processors, memory and one interface, each of which has
    // to survive a fault elsewhere.
    const QByteArray good = processor(0, "5") + processor(1, "6") + memory + eth0;
    QTest::newRow("all good") << good << true << true << 1;
    // One unusable mode costs the processors as a whole, but neither memory nor the interfaces.
    QTest::newRow("NaN processor time")
        << processor(0, "NaN") + memory + eth0 << false << true << 1;
    QTest::newRow("+Inf memory") << processor(0, "5") +
                                        "node_memory_MemTotal_bytes +Inf\n"
                                        "node_memory_MemFree_bytes 1\n" +
                                        eth0
                                 << true << false << 1;
    // An interface needs both directions, so the bad one takes eth1's good one with it and only
    // eth0 is left.
    QTest::newRow("-Inf counter") << good +
                                         "node_network_receive_bytes_total{device=\"eth1\"} -Inf\n"
                                         "node_network_transmit_bytes_total{device=\"eth1\"} 1\n"
                                  << true << true << 1;
    QTest::newRow("negative counter") << processor(0, "-3") + memory + eth0 << false << true << 1;
    QTest::newRow("value past double range")
        << good + "node_network_receive_bytes_total{device=\"eth2\"} 1e999\n"
                  "node_network_transmit_bytes_total{device=\"eth2\"} 1\n"
        << true << true << 1;
    // Repeating a series with the same value is harmless.
    QTest::newRow("series twice, same value")
        << good + "node_memory_MemTotal_bytes 8e+09\n" + eth0 << true << true << 1;
    // Which of 10 and 11 is right cannot be known, so eth0 is dropped instead of keeping the first
    // or the last.
    QTest::newRow("series twice, two values")
        << good + "node_network_receive_bytes_total{device=\"eth0\"} 11\n"
        << true << true << 0;
    // A conflict in processor 1 also drops processor 0: the list is given whole or not at all.
    QTest::newRow("processor time twice, two values")
        << good + "node_cpu_seconds_total{cpu=\"1\",mode=\"idle\"} 7\n"
        << false << true << 1;
    QTest::newRow("processor without idle")
        << good + "node_cpu_seconds_total{cpu=\"2\",mode=\"user\"} 1\n"
        << false << true << 1;
    QTest::newRow("processor that is no number")
        << good + "node_cpu_seconds_total{cpu=\"x\",mode=\"user\"} 1\n"
        << false << true << 1;
    QTest::newRow("no processor metric") << memory + eth0 << false << true << 1;
    // As the list grows to the highest number plus one, a single line with a huge number could
    // otherwise demand a huge list.
    QTest::newRow("processor number past the kernel's limit")
        << good + processor(8192, "1") << false << true << 1;
    QTest::newRow("memory without MemFree")
        << processor(0, "5") + "node_memory_MemTotal_bytes 8e+09\n" + eth0 << true << false << 1;
    QTest::newRow("interface with one direction")
        << good + "node_network_receive_bytes_total{device=\"eth3\"} 1\n"
        << true << true << 1;
    // Loopback is left out even with both directions present.
    QTest::newRow("loopback") << good + "node_network_receive_bytes_total{device=\"lo\"} 1\n"
                                        "node_network_transmit_bytes_total{device=\"lo\"} 1\n"
                              << true << true << 1;
    // The bad lines stand before the good ones on purpose. Had one been read in part, a MemFree of
    // 3 would clash with the 2e+09 that follows, and a SwapFree of 0 with 3e+09.
    QTest::newRow("malformed lines cost only themselves")
        << "node_memory_MemTotal_bytes\n"
           "node_network_receive_bytes_total{device=\"eth0\" 10\n"
           "node_memory_MemFree_bytes{ 3\n"
           "node_memory_MemFree_bytes 3 x\n"
           "node_memory_MemFree_bytes 3 1 2\n"
           "node_cpu_seconds_total{cpu=\"0\",cpu=\"1\",mode=\"user\"} 1\n"
           "node_memory_SwapFree_bytes 0x10\n" +
               good
        << true << true << 1;
    // Without its line break the last 1 may be the start of a longer number, so that line is not
    // taken and eth1 is left with one direction.
    QTest::newRow("reply cut off in its last line")
        << processor(0, "5") + memory + eth0 +
               "node_network_receive_bytes_total{device=\"eth1\"} 1\n"
               "node_network_transmit_bytes_total{device=\"eth1\"} 1"
        << true << true << 1;
}

void tst_PrometheusTextParser::leavesOutUnusableValues()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, processors);
    QFETCH(bool, memory);
    QFETCH(int, interfaces);
    const NodeReading r = PrometheusTextParser::parse(text);
    QCOMPARE(r.processors.has_value(), processors);
    QCOMPARE(r.memory.has_value(), memory);
    QCOMPARE(r.network.size(), interfaces);
    // Checks that the one interface left is eth0 with its own figures, not the one the row
    // spoiled.
    if (interfaces > 0)
        QCOMPARE(r.network.value("eth0"), (ByteCounters{10, 20, true}));
}

void tst_PrometheusTextParser::readsTheFormatsVariants_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("device");
    QTest::addColumn<quint64>("rx");

    QTest::newRow("plain") << QByteArray("node_network_receive_bytes_total{device=\"a\"} 7\n")
                           << "a" << 7ull;
    // The second number is a timestamp in milliseconds and must not be taken for the value.
    QTest::newRow("timestamp")
        << QByteArray("node_network_receive_bytes_total{device=\"a\"} 7 1700000000000\n") << "a"
        << 7ull;
    // The carriage return must not stick to the value and make it unreadable.
    QTest::newRow("CRLF") << QByteArray("node_network_receive_bytes_total{device=\"a\"} 7\r\n")
                          << "a" << 7ull;
    QTest::newRow("blanks and a trailing comma")
        << QByteArray("  node_network_receive_bytes_total { device = \"a\" , } \t 7  \n") << "a"
        << 7ull;
    // A brace inside quotes does not end the labels, and the escaped quote in y does not end its
    // value.
    QTest::newRow("other labels around")
        << QByteArray("node_network_receive_bytes_total{x=\"}\",device=\"a\",y=\"\\\"\"} 7\n")
        << "a" << 7ull;
    QTest::newRow("escaped label value")
        << QByteArray("node_network_receive_bytes_total{device=\"a\\\"b\\\\c\\nd\"} 7\n")
        << QStringLiteral("a\"b\\c\nd") << 7ull;
    // Every label read with an escape, then one passed over with its own.
    QTest::newRow("escapes in every label")
        << QByteArray("node_network_receive_bytes_total{cpu=\"\\\"0\",mode=\"m\\\\\","
                      "mountpoint=\"\\\\/\",device=\"a\\\\b\",z=\"q\\\"\\\\\"} 7\n")
        << QStringLiteral("a\\b") << 7ull;
    QTest::newRow("UTF-8 label value")
        << QByteArray("node_network_receive_bytes_total{device=\"w\xc3\xa9\"} 7\n")
        << QStringLiteral("w\u00e9") << 7ull;
    QTest::newRow("explicit plus")
        << QByteArray("node_network_receive_bytes_total{device=\"a\"} +7e0\n") << "a" << 7ull;
    // Doubles lie 2048 apart just below 2^64, and the text rounds to the last of them, 2^64 -
    // 2048. The next one up no longer fits a quint64.
    QTest::newRow("just under 2^64")
        << QByteArray("node_network_receive_bytes_total{device=\"a\"} 1.8446744073709550e+19\n")
        << "a" << 18446744073709549568ull;
}

void tst_PrometheusTextParser::readsTheFormatsVariants()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, device);
    QFETCH(quint64, rx);
    // The other direction is added because an interface with only one is left out. Backslashes are
    // escaped first; done later, the ones just put before quotes and line breaks would be doubled
    // too.
    const NodeReading r = PrometheusTextParser::parse(
        text + "node_network_transmit_bytes_total{device=\"" +
        device.toUtf8().replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n") +
        "\"} 1\n");
    QCOMPARE(r.network.keys(), QStringList{device});
    QCOMPARE(r.network.value(device).rx, rx);
}

void tst_PrometheusTextParser::splitsMemoryAsMemInfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("reclaimable");

    QTest::newRow("available") << memory << 3000000000ull;
    // As /proc/meminfo's figures on kernels before 3.14.
    QTest::newRow("no MemAvailable: free + inactive")
        << QByteArray("node_memory_MemTotal_bytes 8e+09\nnode_memory_MemFree_bytes 2e+09\n"
                      "node_memory_Inactive_bytes 1e+09\n")
        << 1000000000ull;
    // 1e9 less 2e9 would wrap around to a huge unsigned number, so the result stops at 0.
    QTest::newRow("available below free")
        << QByteArray("node_memory_MemTotal_bytes 8e+09\nnode_memory_MemFree_bytes 2e+09\n"
                      "node_memory_MemAvailable_bytes 1e+09\n")
        << 0ull;
}

void tst_PrometheusTextParser::splitsMemoryAsMemInfo()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, reclaimable);
    const NodeReading r = PrometheusTextParser::parse(text);
    QVERIFY(r.memory);
    QCOMPARE(r.memory->physicalBytes, 8000000000ull);
    QCOMPARE(r.memory->freePages, 2000000000ull);
    QCOMPARE(r.memory->reclaimablePages, reclaimable);
    // Only the first row's text states swap; where it is missing, both figures are 0.
    QCOMPARE(r.memory->swapTotalBytes, text.contains("Swap") ? 4000000000ull : 0ull);
    QCOMPARE(r.memory->swapFreeBytes, text.contains("Swap") ? 3000000000ull : 0ull);
}

void tst_PrometheusTextParser::tellsOtherPagesApart_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("fromNodeExporter");

    QTest::newRow("empty") << QByteArray() << false;
    // The page mentions a node_ name, but not at the start of a line, where a metric's name
    // stands.
    QTest::newRow("HTML page") << QByteArray(
                                      "<!DOCTYPE html>\n<html><body>node_cpu 1</body></html>\n")
                               << false;
    QTest::newRow("another exporter")
        << QByteArray("# TYPE up gauge\nup 1\ngo_goroutines 8\n") << false;
    // One metric named node_ is enough to recognise the exporter, even if it is none of the
    // figures read.
    QTest::newRow("node metrics") << QByteArray("node_load1 0.5\n") << true;
}

void tst_PrometheusTextParser::tellsOtherPagesApart()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, fromNodeExporter);
    const NodeReading r = PrometheusTextParser::parse(text);
    QCOMPARE(r.fromNodeExporter, fromNodeExporter);
    // Recognising the exporter does not make up figures: in none of the rows does the text hold
    // processors or a file system.
    QVERIFY(!r.processors);
    QVERIFY(!r.rootFileSystem.sizeBytes);
}

void tst_PrometheusTextParser::ignoresTheLocale()
{
    // A decimal comma locale, where strtod would stop at the point.
    const char* const before = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // setlocale() returns null if the locale is not installed. It has then changed nothing, so
    // skipping leaves nothing to restore.
    if (!before)
        QSKIP("no de_DE.UTF-8 locale here");
    const NodeReading r = PrometheusTextParser::parse(processor(0, "0.29"));
    // Set back before the first check, because a failing QVERIFY returns at once and would leave
    // the decimal comma to the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(r.processors);
    // Reading that stopped at the point would give 0 ticks here.
    QCOMPARE(r.processors->front().user, 29);
}

namespace {

// count lines of one metric with a label of its own, numbered from 0.
QByteArray numbered(qsizetype count, const char* name, const char* label)
{
    // The numbers make each label value different, so no line repeats a series and each counts as
    // a device of its own.
    QByteArray text;
    for (qsizetype i = 0; i < count; ++i)
        text += QByteArray(name) + '{' + label + "=\"d" + QByteArray::number(i) + "\"} 1\n";
    return text;
}

} // namespace

void tst_PrometheusTextParser::refusesMoreThanAnyHostHas_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem"); // empty: read

    // Both directions are needed for the interfaces to be kept, so count interfaces take twice as
    // many lines.
    const auto interfaces = [](qsizetype count) {
        return numbered(count, "node_network_receive_bytes_total", "device") +
               numbered(count, "node_network_transmit_bytes_total", "device");
    };
    const qsizetype devices = static_cast<qsizetype>(PrometheusTextParser::maxDevices);
    QTest::newRow("as many interfaces as kept") << memory + interfaces(devices) << QString();
    // The messages spell out the limits, 4096 here and 200000 below, so a changed limit has to be
    // followed in these rows.
    QTest::newRow("one interface more")
        << memory + interfaces(devices + 1) << QStringLiteral("more than 4096 interfaces");
    // One direction is enough to reach the limit: devices are counted as their names appear, not
    // once they are complete.
    QTest::newRow("one disk more")
        << memory + numbered(devices + 1, "node_disk_read_bytes_total", "device")
        << QStringLiteral("more than 4096 disks");
    QTest::newRow("one file system more")
        << memory + numbered(devices + 1, "node_filesystem_size_bytes", "mountpoint")
        << QStringLiteral("more than 4096 file systems");
    // Lines of metrics not read count too: each costs its reading.
    QTest::newRow("as many series as read")
        << memory + numbered(PrometheusTextParser::maxSeries - 5, "go_gc_total", "x") << QString();
    // With memory's five lines this makes maxSeries + 1; the row before lands exactly on
    // maxSeries, which is still read.
    QTest::newRow("one series more")
        << memory + numbered(PrometheusTextParser::maxSeries - 4, "go_gc_total", "x")
        << QStringLiteral("more than 200000 series");
}

void tst_PrometheusTextParser::refusesMoreThanAnyHostHas()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const NodeReading r = PrometheusTextParser::parse(text);
    QCOMPARE(r.problem, problem);
    // A refused reply still counts as node_exporter's, so the problem can be told apart from a
    // wrong page.
    QVERIFY(r.fromNodeExporter);
    // Nothing of a reply refused, even what came before the limit.
    QCOMPARE(r.memory.has_value(), problem.isEmpty());
    // Only the row with exactly maxDevices interfaces expects any; the other row that is read has
    // no network lines.
    QCOMPARE(r.network.size(), problem.isEmpty() && text.contains("node_network_")
                                   ? qsizetype(PrometheusTextParser::maxDevices)
                                   : 0);
}

QTEST_GUILESS_MAIN(tst_PrometheusTextParser)
#include "tst_prometheustextparser.moc"
