// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CpuFrequencyReader on the hand-written tree's eight cpufreq policies of
// two processors each, on a copy with an offline and an unreadable policy,
// and on a machine without cpufreq.

#include "CpuFrequencyReader.h"
#include "HeatTree.h"

#include <QTemporaryDir>
#include <QTest>

class tst_CpuFrequencyReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEachProcessorsClock_data();
    void readsEachProcessorsClock();
    void leavesOutWhatItCannotRead();
    void isAbsentForGoodWithoutPolicies();
};

void tst_CpuFrequencyReader::readsEachProcessorsClock_data()
{
    QTest::addColumn<int>("processor");
    QTest::addColumn<std::optional<double>>("megahertz");
    using MHz = std::optional<double>;

    QTest::newRow("cpu0, policy0") << 0 << MHz(3592.831);
    QTest::newRow("cpu8 shares policy0") << 8 << MHz(3592.831);
    QTest::newRow("cpu6, the lowest") << 6 << MHz(550.0);
    QTest::newRow("cpu15, the highest") << 15 << MHz(4650.0);
    QTest::newRow("no such processor") << 16 << MHz();
}

void tst_CpuFrequencyReader::readsEachProcessorsClock()
{
    QFETCH(int, processor);
    QFETCH(std::optional<double>, megahertz);

    CpuFrequencyReader reader(HeatTree::source() + "/sys");
    const auto clock = reader.read();
    QVERIFY2(clock, qPrintable(clock.reason()));
    QCOMPARE(clock->policies.size(), 8u);
    QCOMPARE(clock->policies[2].processors, QList<int>({2, 10}));
    QCOMPARE(clock->megahertzOf(processor), megahertz);
    const double kHz[] = {3592831, 2200000, 4291552, 1400000, 3800000, 2873000, 550000, 4650000};
    QCOMPARE(*clock->averageMegahertz(),
             std::accumulate(std::begin(kHz), std::end(kHz), 0.0) / 8 / 1000);
    QCOMPARE(clock->highestMegahertz(), 4650.0);
}

void tst_CpuFrequencyReader::leavesOutWhatItCannotRead()
{
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString policies = dir.path() + "/sys/devices/system/cpu/cpufreq/";
    // policy7 (4650 MHz) with its processors offline, policy6 (550 MHz)
    // unreadable: the average and highest of the other six.
    QVERIFY(HeatTree::write(policies + "policy7/affected_cpus", "\n"));
    QVERIFY(HeatTree::write(policies + "policy6/scaling_cur_freq", "<unknown>\n"));
    CpuFrequencyReader reader(dir.path() + "/sys");
    const auto clock = reader.read();
    QVERIFY(clock);
    QVERIFY(!clock->policies[6].kilohertz);
    QVERIFY(clock->policies[6].kilohertz.reason().endsWith("scaling_cur_freq: not a frequency"));
    QCOMPARE(clock->megahertzOf(6), std::nullopt);
    QCOMPARE(clock->megahertzOf(7), std::nullopt);
    QCOMPARE(clock->highestMegahertz(), 4291.552);
    QCOMPARE(*clock->averageMegahertz(),
             (3592831.0 + 2200000 + 4291552 + 1400000 + 3800000 + 2873000) / 6 / 1000);

    // Every known file is read again each pass.
    QVERIFY(HeatTree::write(policies + "policy0/scaling_cur_freq", "4100000\n"));
    QCOMPARE(reader.read()->megahertzOf(8), 4100.0);
}

void tst_CpuFrequencyReader::isAbsentForGoodWithoutPolicies()
{
    // This machine: the cpufreq folder is there and empty.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/devices/system/cpu/cpufreq"));
    CpuFrequencyReader reader(dir.path(), 1);
    QVERIFY(reader.read().absent());
    QVERIFY(QDir().mkpath(dir.path() + "/devices/system/cpu/cpufreq/policy0"));
    QVERIFY(HeatTree::write(dir.path() + "/devices/system/cpu/cpufreq/policy0/scaling_cur_freq",
                            "1000000\n"));
    reader.rescan();
    const auto again = reader.read();
    QVERIFY(again.absent());
    QCOMPARE(again.reason(), QStringLiteral("no cpufreq policies"));
}

QTEST_APPLESS_MAIN(tst_CpuFrequencyReader)
#include "tst_cpufrequencyreader.moc"
