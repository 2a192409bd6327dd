// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MemInfoParser on captured and hand-made /proc/meminfo text: the figures
// it takes, how it rounds them to pages, and what it refuses.

#include "Fixture.h"
#include "MemInfoParser.h"

#include <QTest>

Q_DECLARE_METATYPE(MemoryReading)

char* toString(const MemoryReading& r)
{
    return QTest::toString(
        QStringLiteral("physical %1 B, %2 free + %3 inactive pages of %4 B, swap %5 of %6 B free")
            .arg(r.physicalBytes)
            .arg(r.freePages)
            .arg(r.reclaimablePages)
            .arg(r.pageSize)
            .arg(r.swapFreeBytes)
            .arg(r.swapTotalBytes));
}

namespace {

MemoryReading reading(quint64 physicalBytes, quint64 freePages, quint64 reclaimablePages,
                      quint64 pageSize, quint64 swapTotalBytes = 0, quint64 swapFreeBytes = 0)
{
    MemoryReading r;
    r.physicalBytes = physicalBytes;
    r.freePages = freePages;
    r.reclaimablePages = reclaimablePages;
    r.pageSize = pageSize;
    r.swapTotalBytes = swapTotalBytes;
    r.swapFreeBytes = swapFreeBytes;
    return r;
}

} // namespace

class tst_MemInfoParser : public QObject
{
    Q_OBJECT

private slots:
    void readsTotalAndSplitsAvailableIntoPages_data();
    void readsTotalAndSplitsAvailableIntoPages();
    void refusesMalformedText_data();
    void refusesMalformedText();
};

void tst_MemInfoParser::readsTotalAndSplitsAvailableIntoPages_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("pageSize");
    QTest::addColumn<MemoryReading>("expected");

    // MemTotal 24678064 kB, MemFree 23319964 kB, MemAvailable 24140024 kB.
    const QByteArray captured = Fixture::read("meminfo-captured");
    QTest::newRow("this machine, 4 KiB pages")
        << captured << quint64(4096)
        << reading(24678064ull * 1024, 23319964 / 4, (24140024 - 23319964) / 4, 4096);
    // 23319964 / 64 = 364374.4, 24140024 / 64 = 377187.9: free and inactive
    // together make the available figure rounded down once.
    QTest::newRow("this machine, 64 KiB pages")
        << captured << quint64(65536)
        << reading(24678064ull * 1024, 364374, 377187 - 364374, 65536);
    // A 128 MiB swap file, about half of it in use by a program held to
    // 32 MiB of memory.
    QTest::newRow("this machine with swap in use")
        << Fixture::read("meminfo-swap-in-use-captured") << quint64(4096)
        << reading(24678072ull * 1024, 11566684 / 4, (20955424 - 11566684) / 4, 4096,
                   131068ull * 1024, 57376ull * 1024);
    // No MemAvailable before Linux 3.14: Inactive 765728 kB stands in.
    QTest::newRow("Linux 3.2, Inactive instead of MemAvailable")
        << Fixture::read("meminfo-old-kernel-3.2") << quint64(4096)
        << reading(2052956ull * 1024, 145732 / 4, 765728 / 4, 4096, 2097148ull * 1024,
                   2090712ull * 1024);
    QTest::newRow("no swap lines: no swap") << QByteArray("MemTotal: 1000 kB\nMemFree: 600 kB\n")
                                            << quint64(4096) << reading(1000 * 1024, 150, 0, 4096);
    QTest::newRow("available below free adds nothing")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 600 kB\nMemAvailable: 500 kB\n") << quint64(4096)
        << reading(1000 * 1024, 150, 0, 4096);
    // 6 kB free and 10 kB available in 8 KiB pages: rounding each figure
    // would lose the one page that the available memory fills.
    QTest::newRow("rounds the available figure, not its parts")
        << QByteArray("MemTotal: 64 kB\nMemFree: 6 kB\nMemAvailable: 10 kB\n") << quint64(8192)
        << reading(64 * 1024, 0, 1, 8192);
}

void tst_MemInfoParser::readsTotalAndSplitsAvailableIntoPages()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, pageSize);
    QFETCH(MemoryReading, expected);

    QVERIFY(!text.isEmpty()); // a fixture that failed to load
    const auto result = MemInfoParser::parse(text, pageSize);
    QVERIFY(result);
    QCOMPARE(*result, expected);
}

void tst_MemInfoParser::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("pageSize");

    QTest::newRow("cut after MemFree") << Fixture::read("meminfo-truncated") << quint64(4096);
    QTest::newRow("no MemTotal") << Fixture::read("meminfo-no-memtotal") << quint64(4096);
    QTest::newRow("no MemFree") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 500 kB\n")
                                << quint64(4096);
    QTest::newRow("MemFree not a number") << Fixture::read("meminfo-non-number") << quint64(4096);
    QTest::newRow("page size 0") << Fixture::read("meminfo-captured") << quint64(0);
    QTest::newRow("empty") << QByteArray("") << quint64(4096);
    QTest::newRow("figure without kB")
        << QByteArray("MemTotal: 1000\nMemFree: 500 kB\n") << quint64(4096);
    QTest::newRow("swap figure not a number")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 500 kB\nSwapTotal: lots kB\n") << quint64(4096);
    QTest::newRow("figure beyond 64 bits as bytes")
        << QByteArray("MemTotal: 99999999999999999999 kB\nMemFree: 500 kB\n") << quint64(4096);
}

void tst_MemInfoParser::refusesMalformedText()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, pageSize);

    QVERIFY(!text.isNull()); // a fixture that failed to load
    QCOMPARE(MemInfoParser::parse(text, pageSize), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_MemInfoParser)
#include "tst_meminfoparser.moc"
