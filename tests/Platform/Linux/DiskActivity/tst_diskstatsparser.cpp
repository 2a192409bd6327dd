// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// DiskStatsParser on captured and hand-made /proc/diskstats text: the bytes
// it takes from the sector counters, and what it refuses.

#include "DiskStatsParser.h"
#include "Fixture.h"

#include <QTest>

namespace {

// "name read written" per device, sorted.
QStringList describe(const DiskCounters& counters)
{
    QStringList out;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        out << QStringLiteral("%1 %2 %3")
                   .arg(it.key())
                   .arg(it.value().readBytes)
                   .arg(it.value().writtenBytes);
    // The container's own order is not relied on, so the strings are sorted and the expected lists
    // must be written in that same order. A space sorts before digits and letters, which puts "sda
    // 1 2" ahead of "sda1 1 2".
    out.sort();
    return out;
}

// One expected line in the format describe() gives, from counts of 512-byte sectors: bytes("sda",
// 300, 700) is "sda 153600 358400".
QString bytes(const QString& name, quint64 sectorsRead, quint64 sectorsWritten)
{
    return QStringLiteral("%1 %2 %3").arg(name).arg(sectorsRead * 512).arg(sectorsWritten * 512);
}

} // namespace

// Both tests are table-driven: Qt Test runs a slot once for each row that the slot of the same
// name ending in _data has added.
class tst_DiskStatsParser : public QObject
{
    Q_OBJECT

private slots:
    void readsSectorsAsBytes_data();
    void readsSectorsAsBytes();
    void refusesMalformedText_data();
    void refusesMalformedText();
};

// Texts that must parse. Of the counters after the name, the third is sectors read and the seventh
// sectors written. In the wrapping row 2^55 + 1 sectors come out as 512 bytes, and 2^64 - 1
// sectors as 2^64 - 512.
void tst_DiskStatsParser::readsSectorsAsBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    const QStringList loops = {bytes("loop0", 0, 0), bytes("loop1", 0, 0), bytes("loop2", 0, 0),
                               bytes("loop3", 0, 0), bytes("loop4", 0, 0), bytes("loop5", 0, 0),
                               bytes("loop6", 0, 0), bytes("loop7", 0, 0)};
    QTest::newRow("this machine: loops, a virtio disk and zram")
        << Fixture::read("diskstats-captured")
        << loops + QStringList{bytes("vda", 4254274, 86945976), bytes("zram0", 0, 0)};
    // Every line is kept; which are whole disks is sysfs's to say.
    QTest::newRow("partitions, device-mapper, md, loop, zram, optical, MMC")
        << Fixture::read("diskstats-partitions-dm-md")
        << QStringList{bytes("dm-0", 143180000, 811231224),
                       bytes("dm-1", 5440, 0),
                       bytes("loop0", 2102, 0),
                       bytes("md0", 59451320, 101116664),
                       bytes("mmcblk0", 412312, 0),
                       bytes("nvme0n1", 143231232, 811231232),
                       bytes("nvme0n1p1", 41232, 8),
                       bytes("nvme0n1p2", 143190000, 811231224),
                       bytes("sda", 41230776, 98765432),
                       bytes("sda1", 8962, 2),
                       bytes("sda2", 41219764, 98765430),
                       bytes("sdb", 18234560, 2351232),
                       bytes("sdb1", 18232000, 2351232),
                       bytes("sr0", 0, 0),
                       bytes("zram0", 3296, 81848)};
    // Linux before 4.18 printed eleven counters, before 5.5 fifteen.
    QTest::newRow("eleven counters of an older kernel")
        << QByteArray("   8       0 sda 1 2 300 4 5 6 700 8 0 10 11\n")
        << QStringList{bytes("sda", 300, 700)};
    // The second line's 30 and 70 differ from the first line's 3 and 7, so the result shows which
    // line was kept and that the two were not added up.
    QTest::newRow("a name listed twice keeps its first line")
        << QByteArray(" 8 0 sda 1 2 3 4 5 6 7 8 9 10 11\n 8 0 sda 1 2 30 4 5 6 70 8 9 10 11\n")
        << QStringList{bytes("sda", 3, 7)};
    // 2^55 sectors are 2^64 bytes: the byte count wraps as the counter
    // itself would.
    QTest::newRow("sector counts past 2^55 wrap")
        << QByteArray(" 8 0 sda 1 2 36028797018963969 4 5 6 18446744073709551615 8 9 10 11\n")
        << QStringList{QStringLiteral("sda 512 18446744073709551104")};
    QTest::newRow("tabs between fields")
        << QByteArray("8\t0\tsda\t1 2 3 4 5 6 7 8 9 10 11\n") << QStringList{bytes("sda", 3, 7)};
    // Empty text is a valid answer with no devices, not a failure. QByteArray("") is empty but not
    // null, so it passes the null check in the test.
    QTest::newRow("no devices") << QByteArray("") << QStringList{};
}

void tst_DiskStatsParser::readsSectorsAsBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);

    QVERIFY(!text.isNull()); // a fixture that failed to load
    const std::optional<DiskCounters> counters = DiskStatsParser::parse(text);
    // QVERIFY leaves the slot on failure, so the dereference below is reached only with a value.
    QVERIFY(counters);
    QCOMPARE(describe(*counters), expected);
}

void tst_DiskStatsParser::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");

    // Put before a bad line, this valid one shows that a single bad line refuses the whole text,
    // rather than giving the devices read so far.
    const QByteArray good = " 8 0 sda 1 2 3 4 5 6 7 8 9 10 11\n";
    QTest::newRow("cut mid-line") << good + " 8 16 sdb 1 2 3";
    // One counter short of the eleven that are accepted as the fewest.
    QTest::newRow("ten counters") << good + " 8 16 sdb 1 2 3 4 5 6 7 8 9 10\n";
    // The four counters partitions had before Linux 2.6.25.
    QTest::newRow("four counters of an old partition line") << good + " 8 1 sda1 1 2 3 4\n";
    QTest::newRow("no name") << QByteArray(" 8 0\n");
    // The major number is checked although it is not part of the result.
    QTest::newRow("major not a number") << QByteArray(" x 0 sda 1 2 3 4 5 6 7 8 9 10 11\n");
    // Leading digits are not enough: "3x" must not be read as 3.
    QTest::newRow("counter not a number") << QByteArray(" 8 0 sda 1 2 3x 4 5 6 7 8 9 10 11\n");
    QTest::newRow("negative counter") << QByteArray(" 8 0 sda 1 2 -3 4 5 6 7 8 9 10 11\n");
    // This is 2^64, one more than the largest count the wrapping row accepts. Only the conversion
    // to bytes may wrap, not the reading of the number.
    QTest::newRow("counter beyond 64 bits")
        << QByteArray(" 8 0 sda 1 2 18446744073709551616 4 5 6 7 8 9 10 11\n");
    QTest::newRow("empty line") << good + "\n";
}

void tst_DiskStatsParser::refusesMalformedText()
{
    QFETCH(QByteArray, text);
    // An empty set of counters would fail here, since it is a value and not nullopt.
    QCOMPARE(DiskStatsParser::parse(text), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_DiskStatsParser)
#include "tst_diskstatsparser.moc"
