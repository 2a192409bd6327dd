// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor's swap, disk activity, pressure and file-system figures
// through its public face, on fake readings and a fake clock.

#include "DiskActivitySampler.h"
#include "FlipCount.h"
#include "MonitorRig.h"
#include "OutputCapture.h"
#include "PressureSampler.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Drops the timestamps and keeps the order, so that a whole history can be compared with a plain
// list of numbers. An empty history gives an empty list.
QList<double> values(const QList<Sample>& samples)
{
    QList<double> out;
    for (const Sample& s : samples)
        out.append(s.value());
    return out;
}

// "disk read write" per record.
QStringList describe(const QList<DiskIOStat>& list)
{
    // As text, one comparison covers the name and both rates, and a mismatch can be read off the
    // test's output: 512 bytes a second read and nothing written on sda is "sda 512 0".
    QStringList out;
    for (const DiskIOStat& s : list)
        out << QStringLiteral("%1 %2 %3").arg(s.disk).arg(s.readBps).arg(s.writeBps);
    return out;
}

// The two numbers are running totals of bytes, not rates: a rate comes out of two such readings
// and the time between them.
DiskCounters disks(std::initializer_list<std::tuple<const char*, quint64, quint64>> entries)
{
    DiskCounters out;
    for (const auto& [name, read, written] : entries)
        out.insert(QString::fromLatin1(name), DiskByteCounters{read, written});
    return out;
}

// The leading four figures are the same in every reading, so swap is all that differs between two
// of them. Free is not held against the total here, which lets a row hand in a reading with more
// free than there is.
MemoryReading memoryWithSwap(quint64 swapTotal, quint64 swapFree)
{
    MemoryReading m{1000, 100, 0, 1};
    m.swapTotalBytes = swapTotal;
    m.swapFreeBytes = swapFree;
    return m;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// exists, so the two names must change together. Each test builds its own MonitorRig and carries
// nothing over to the next. The usual course is to put readings on rig.reader, make a pass with
// start(), tick() or passAfter(), and then compare what the monitor shows; a reading set after a
// pass counts for the next one.
class tst_SwapDiskPressure : public QObject
{
    Q_OBJECT

private slots:
    void swapFigures_data();
    void swapFigures();
    void swapHistoryAcrossSwapGoingAndComing_data();
    void swapHistoryAcrossSwapGoingAndComing();
    void diskRatesPerDisk();
    void diskRatesSpanAFailedReading();
    void goneDisksAreLetGoOnceTheirSeriesIsEmpty();
    void pressureShares_data();
    void pressureShares();
    void missingPressureIsSaidOnce();
    void pressureFailuresAreSaidOnceASpell_data();
    void pressureFailuresAreSaidOnceASpell();
    void snapshotsStandUntilTheirReadingsFail_data();
    void snapshotsStandUntilTheirReadingsFail();
    void aReaderWithoutTheirSourcesHasNoActivityOrPressure();
    void fileSystemsAndTheChosenOne();
    void aChosenFileSystemOfAnyTypeIsShown();
    void choosingAFileSystemDropsAReadingOnItsWay();
};

void tst_SwapDiskPressure::swapFigures_data()
{
    // QFETCH in swapFigures() looks these columns up by name and checks the type at run time, so a
    // column renamed or retyped here has to change there too.
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("free");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<QList<double>>("history");

    // 4096 - 3072 leaves 1024 in use, and 1024 of 4096 is 25 per cent.
    QTest::newRow("a quarter in use") << 4096ull << 3072ull << 1024ull << QList<double>{25.0};
    // A total of 0 has no share to record, so the list is empty. That differs from the next row,
    // where there is swap with nothing in use and the record is 0.0.
    QTest::newRow("no swap: no history") << 0ull << 0ull << 0ull << QList<double>{};
    // Never more free than there is.
    QTest::newRow("free above total") << 100ull << 200ull << 0ull << QList<double>{0.0};
    QTest::newRow("all in use") << 1ull << 0ull << 1ull << QList<double>{100.0};
}

void tst_SwapDiskPressure::swapFigures()
{
    QFETCH(quint64, total);
    QFETCH(quint64, free);
    QFETCH(quint64, used);
    QFETCH(QList<double>, history);

    MonitorRig rig;
    rig.reader->setMemory(memoryWithSwap(total, free));
    QVERIFY(rig.start());
    QCOMPARE(rig.monitor->section<SwapSampler>()->snapshot().total, total);
    // Free is capped at the total: 200 free of 100 reads as 100, which leaves 0 used. The figures
    // are unsigned, so a plain 100 - 200 would wrap round to a huge number.
    QCOMPARE(rig.monitor->section<SwapSampler>()->snapshot().free, std::min(free, total));
    QCOMPARE(rig.monitor->section<SwapSampler>()->snapshot().used, used);
    QCOMPARE(values(rig.monitor->section<SwapSampler>()->snapshot().history), history);
    // A failed memory reading keeps the figures and adds no record.
    rig.reader->setMemory(std::nullopt);
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->section<SwapSampler>()->snapshot().used, used);
    QCOMPARE(values(rig.monitor->section<SwapSampler>()->snapshot().history), history);
}

void tst_SwapDiskPressure::swapHistoryAcrossSwapGoingAndComing_data()
{
    // Pass by pass: the share of a 1000-byte swap in use, "none" for no
    // swap (swapoff), "failed" for a failed memory reading; and the history
    // after the last pass.
    QTest::addColumn<QStringList>("passes");
    QTest::addColumn<QList<double>>("history");

    QTest::newRow("swap throughout") << QStringList{"85", "85", "50"} << QList<double>{85, 85, 50};
    // Its bars would otherwise stand on, the newest read as "now".
    QTest::newRow("swap goes: the history empties")
        << QStringList{"85", "85", "none"} << QList<double>{};
    QTest::newRow("no bars while there is none")
        << QStringList{"85", "none", "none", "none"} << QList<double>{};
    // Five passes leave two records: the two 85s went when swap did and do not come back with it.
    QTest::newRow("swap comes back: a history of its own")
        << QStringList{"85", "85", "none", "25", "30"} << QList<double>{25, 30};
    // The failed pass leaves no record and no gap, and the 85 before it stays: three passes, two
    // records.
    QTest::newRow("a failed reading is not swap going")
        << QStringList{"85", "failed", "50"} << QList<double>{85, 50};
}

void tst_SwapDiskPressure::swapHistoryAcrossSwapGoingAndComing()
{
    QFETCH(QStringList, passes);
    QFETCH(QList<double>, history);

    MonitorRig rig;
    for (qsizetype p = 0; p < passes.size(); ++p) {
        // The two words are sorted out first, because toULongLong() gives 0 for text that is not a
        // number, which would pass for swap with nothing in use. Any other entry is a percentage,
        // and a point of a 1000-byte swap is 10 bytes: "85" leaves 1000 - 850 = 150 free.
        if (passes[p] == QLatin1String("failed"))
            rig.reader->setMemory(std::nullopt);
        else if (passes[p] == QLatin1String("none"))
            rig.reader->setMemory(memoryWithSwap(0, 0));
        else
            rig.reader->setMemory(memoryWithSwap(1000, 1000 - passes[p].toULongLong() * 10));
        // The first pass belongs to start() and the later ones to tick(), so the reading must be
        // in place before either is called.
        QVERIFY(p == 0 ? rig.start() : rig.tick());
    }
    const QList<Sample>& kept = rig.monitor->section<SwapSampler>()->snapshot().history;
    QCOMPARE(values(kept), history);
    // Each record is of its own pass: the newest is the last one's.
    if (!kept.isEmpty())
        QCOMPARE(kept.constLast().timestamp(), rig.clock->now());
}

// Follows the same disks over several readings. Each expected rate is what a counter grew by,
// divided by the seconds since the reading before it.
void tst_SwapDiskPressure::diskRatesPerDisk()
{
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    rig.reader->setDiskCounters(disks({{"sda", 1000, 2000}, {"nvme0n1", 5000, 0}}));
    QVERIFY(rig.start());
    // The first reading moved nothing yet; records come sorted by name.
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"nvme0n1 0 0", "sda 0 0"}));
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().disks, (QStringList{"nvme0n1", "sda"}));

    // A second later sda has read 1512 - 1000 = 512 bytes more and nvme0n1 has written 4096; the
    // counters that stood still give 0.
    rig.reader->setDiskCounters(disks({{"sda", 1512, 2000}, {"nvme0n1", 5000, 4096}}));
    QVERIFY(rig.tick());
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"nvme0n1 0 4096", "sda 512 0"}));

    // Two seconds with no pass between: the bytes spread over both; sda's
    // read counter went down (a reset) and reads as nothing; a new disk
    // starts from its first reading.
    rig.reader->setDiskCounters(
        disks({{"sda", 100, 3000}, {"nvme0n1", 9000, 4096}, {"sdb", 77, 77}}));
    QVERIFY(rig.passAfter(2000ms));
    // nvme0n1 read (9000 - 5000) / 2 = 2000 a second and sda wrote (3000 - 2000) / 2 = 500. The
    // fall of sda's read counter from 1512 to 100 costs that one figure, not the disk's write
    // rate. The 77s of sdb are a base to count from, not traffic.
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"nvme0n1 2000 0", "sda 0 500", "sdb 0 0"}));
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().disks,
             (QStringList{"nvme0n1", "sda", "sdb"}));

    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().history.keys(),
             (QStringList{"nvme0n1", "sda", "sdb"}));
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().history.value("sda")),
             (QStringList{"sda 0 0", "sda 512 0", "sda 0 500"}));
    // The passes before sdb appeared are not filled in with zeros, so the series of different
    // disks can differ in length.
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().history.value("sdb")),
             (QStringList{"sdb 0 0"}));

    // The wall clock set back leaves the rates alone.
    rig.reader->setDiskCounters(
        disks({{"sda", 200, 3000}, {"nvme0n1", 9000, 4096}, {"sdb", 77, 77}}));
    // The counters of the last pass stay the base across a stop and a start: sda grew by 200 - 100
    // = 100 bytes. The rate is 100 because the interval is the one second that passed; by the wall
    // clock it would be 3599 seconds below zero.
    rig.monitor->stopMonitoring();
    rig.clock->set(rig.clock->now() - 1h);
    rig.clock->pass(1000ms);
    QVERIFY(rig.start());
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"nvme0n1 0 0", "sda 100 0", "sdb 0 0"}));

    // The histories keep the latest thirty records.
    for (int pass = 0; pass < 40; ++pass)
        QVERIFY(rig.tick());
    // Forty more passes take every series past the limit, even that of sdb, which joined last and
    // had two records before them.
    for (const QList<DiskIOStat>& series : m.section<DiskActivitySampler>()->snapshot().history)
        QCOMPARE(series.size(), Vantora::maxHistory);
}

void tst_SwapDiskPressure::diskRatesSpanAFailedReading()
{
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    // Made before start(), so that the first pass counts too. The 2 expected below are start() and
    // the first good tick, which leaves none for the failed reading.
    QSignalSpy activity(rig.monitor->section<DiskActivitySampler>(),
                        &DiskActivitySampler::snapshotChanged);
    rig.reader->setDiskCounters(disks({{"sda", 0, 0}}));
    QVERIFY(rig.start());
    rig.reader->setDiskCounters(disks({{"sda", 1000, 0}}));
    QVERIFY(rig.tick());
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"sda 1000 0"}));

    // A failed reading publishes nothing; the next one covers both seconds.
    rig.reader->setDiskCounters(std::nullopt);
    QVERIFY(rig.tick());
    QCOMPARE(activity.count(), 2);
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"sda 1000 0"}));
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().history.value("sda").size(), 2);
    // The base is still the 1000 bytes of the last good reading, two seconds back: (5000 - 1000) /
    // 2 = 2000. Dividing by the one second since the failed pass would show 4000, a burst that
    // never was.
    rig.reader->setDiskCounters(disks({{"sda", 5000, 0}}));
    QVERIFY(rig.tick());
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"sda 2000 0"}));
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().disks, (QStringList{"sda"}));
}

void tst_SwapDiskPressure::goneDisksAreLetGoOnceTheirSeriesIsEmpty()
{
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    rig.reader->setDiskCounters(disks({{"sda", 0, 0}, {"sdb", 0, 0}}));
    QVERIFY(rig.start());
    // These 512 bytes are the traffic that keeps the series of sdb alive after the disk has gone.
    rig.reader->setDiskCounters(disks({{"sda", 0, 0}, {"sdb", 0, 512}}));
    QVERIFY(rig.tick());

    // sdb goes away: its series gains zeros until its last traffic has
    // left the window, then goes.
    rig.reader->setDiskCounters(disks({{"sda", 0, 0}}));
    QVERIFY(rig.tick());
    // The list of disks and the current rates drop sdb on the first reading without it; only its
    // history lingers.
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().disks, (QStringList{"sda"}));
    QCOMPARE(describe(m.section<DiskActivitySampler>()->snapshot().rates),
             (QStringList{"sda 0 0"}));
    // The old traffic leaves a window of maxHistory records once that many zeros have followed it.
    // The pass above added the first, so with 30 records 29 more are due. Checking before each
    // tick shows that the series stays until the last of them, and the check after the loop that
    // it goes right then.
    for (int pass = 0; pass < Vantora::maxHistory - 1; ++pass) {
        QVERIFY(m.section<DiskActivitySampler>()->snapshot().history.contains("sdb"));
        QVERIFY(rig.tick());
    }
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().history.keys(), (QStringList{"sda"}));
    // sda, always quiet but listed, stays.
    QCOMPARE(m.section<DiskActivitySampler>()->snapshot().history.value("sda").size(),
             Vantora::maxHistory);
}

void tst_SwapDiskPressure::pressureShares_data()
{
    QTest::addColumn<PressureReading>("second");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QList<double>>("shares"); // cpu, memory, io

    // From {1000000, 2000000, 3000000} microseconds.
    QTest::newRow("a second: a quarter, none, all of it")
        << PressureReading{1250000, 2000000, 4000000} << 1000 << QList<double>{25.0, 0.0, 100.0};
    // Of 2000000 microseconds, 500000 is 25 per cent and 250000 is 12.5.
    QTest::newRow("over two seconds")
        << PressureReading{1500000, 2000000, 3250000} << 2000 << QList<double>{25.0, 0.0, 12.5};
    // Stalls counted on several processors can add up past the interval.
    QTest::newRow("beyond the interval is all of it")
        << PressureReading{3000000, 2000000, 3000000} << 1000 << QList<double>{100.0, 0.0, 0.0};
    // The cpu counter falls from 1000000 to 0 and gives 0, while memory still gets its own share:
    // 500000 of 1000000 microseconds is 50 per cent.
    QTest::newRow("a counter that went down is none")
        << PressureReading{0, 2500000, 3000000} << 1000 << QList<double>{0.0, 50.0, 0.0};
}

void tst_SwapDiskPressure::pressureShares()
{
    QFETCH(PressureReading, second);
    QFETCH(int, elapsedMs);
    QFETCH(QList<double>, shares);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    // Set up before start(), so that the turn to available on the first reading is counted. The
    // count must still be 1 at the end: the second reading brings shares but no further turn.
    const FlipCount available(*m.section<PressureSampler>(),
                              [](const PressureSnapshot& s) { return s.available; });
    rig.reader->setPressure(PressureReading{1000000, 2000000, 3000000});
    QVERIFY(rig.start());
    // Available from the first reading; a share needs a second one.
    QVERIFY(m.section<PressureSampler>()->snapshot().available);
    QCOMPARE(available.count(), 1);
    QVERIFY(m.section<PressureSampler>()->snapshot().cpuHistory.isEmpty());

    rig.reader->setPressure(second);
    QVERIFY(rig.passAfter(std::chrono::milliseconds(elapsedMs)));
    // The same order as in the shares column: cpu, memory, io.
    QCOMPARE((QList<double>{m.section<PressureSampler>()->snapshot().cpu,
                            m.section<PressureSampler>()->snapshot().memory,
                            m.section<PressureSampler>()->snapshot().io}),
             shares);
    // Two readings make one record, since the first is just the base the second is measured from.
    QCOMPARE(values(m.section<PressureSampler>()->snapshot().cpuHistory), QList<double>{shares[0]});
    QCOMPARE(values(m.section<PressureSampler>()->snapshot().memoryHistory),
             QList<double>{shares[1]});
    QCOMPARE(values(m.section<PressureSampler>()->snapshot().ioHistory), QList<double>{shares[2]});
    QCOMPARE(available.count(), 1);
}

void tst_SwapDiskPressure::missingPressureIsSaidOnce()
{
    // The capture comes before the rig, so that whatever the monitor says on stderr from its
    // making onwards is caught.
    OutputCapture err(stderr);
    QVERIFY(err.capturing());
    MonitorRig rig;
    const FlipCount available(*rig.monitor->section<PressureSampler>(),
                              [](const PressureSnapshot& s) { return s.available; });
    // No pressure reading has been set on the reader, and that alone is the missing source here.
    QVERIFY(rig.start());
    for (int pass = 0; pass < 5; ++pass)
        QVERIFY(rig.tick());
    QVERIFY(!rig.monitor->section<PressureSampler>()->snapshot().available);
    QCOMPARE(rig.monitor->section<PressureSampler>()->snapshot().reason,
             QStringLiteral("Pressure stall information is not available"));
    QCOMPARE(available.count(), 0);
    QVERIFY(rig.monitor->section<PressureSampler>()->snapshot().cpuHistory.isEmpty());
    // The whole captured text is compared, so a second line from any of the six passes would fail
    // the test, as would any other message. No detail follows the sentence because the reader gave
    // none.
    QCOMPARE(err.text(), QByteArray("Pressure stall information is not available\n"));
}

void tst_SwapDiskPressure::aReaderWithoutTheirSourcesHasNoActivityOrPressure()
{
    OutputCapture err(stderr);
    QVERIFY(err.capturing());
    MonitorRig rig(std::make_shared<FakeSystemReader>(FakeSystemReader::Sources::None));
    // Set, but nothing reaches them.
    rig.reader->setDiskCounters(disks({{"sda", 100, 200}}));
    rig.reader->setPressure(PressureReading{1000, 2000, 3000});
    QVERIFY(rig.start());
    for (int pass = 0; pass < 4; ++pass) {
        // The counter goes on growing by 100 a pass, so if these readings did reach the sampler
        // there would be rates to see.
        rig.reader->setDiskCounters(disks({{"sda", 100u * (pass + 2), 200}}));
        QVERIFY(rig.tick());
    }
    QVERIFY(!rig.monitor->section<DiskActivitySampler>()->snapshot().available);
    QVERIFY(rig.monitor->section<DiskActivitySampler>()->snapshot().rates.isEmpty());
    // The reason is the reader's own wording and has replaced the "Not read yet" that a section
    // starts with.
    QCOMPARE(rig.monitor->section<DiskActivitySampler>()->snapshot().reason,
             QStringLiteral("not kept by this source"));
    QVERIFY(!rig.monitor->section<PressureSampler>()->snapshot().available);
    QCOMPARE(rig.monitor->section<PressureSampler>()->snapshot().reason,
             QStringLiteral("not kept by this source"));
    QVERIFY(rig.monitor->section<PressureSampler>()->snapshot().cpuHistory.isEmpty());
    // Absent for good: said once.
    QCOMPARE(err.text(),
             QByteArray("Pressure stall information is not available: not kept by this source\n"));
}

void tst_SwapDiskPressure::pressureFailuresAreSaidOnceASpell_data()
{
    // Pass by pass: "r" the pressure reading works, "f" it fails, "a" the
    // system has none; and the lines said on stderr.
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QStringList>("said");

    // The text after the colon is the detail that pressureFailuresAreSaidOnceASpell() hands over
    // with the failure, so the two must be kept the same, letter for letter.
    const QString failed = QStringLiteral(
        "Pressure stall information is not available: /proc/pressure/io: Permission denied");
    const QString absent = QStringLiteral("Pressure stall information is not available: "
                                          "/proc/pressure/cpu: No such file or directory");
    QTest::newRow("absent on and on") << "aaaaa" << QStringList{absent};
    // Two spells of absence with good readings between them still give one line: a recovery does
    // not make absence worth saying again.
    QTest::newRow("absent is said once for good") << "aarraa" << QStringList{absent};
    QTest::newRow("failing on and on") << "rffff" << QStringList{failed};
    // A failure differs from absence here: the good readings in the middle end the spell, so the
    // last "f" is said anew.
    QTest::newRow("fails, recovers, fails again") << "rffrrf" << QStringList{failed, failed};
    QTest::newRow("reads throughout") << "rrrr" << QStringList{};
}

void tst_SwapDiskPressure::pressureFailuresAreSaidOnceASpell()
{
    QFETCH(QString, readings);
    QFETCH(QStringList, said);

    OutputCapture err(stderr);
    QVERIFY(err.capturing());
    MonitorRig rig;
    for (qsizetype p = 0; p < readings.size(); ++p) {
        // One letter is one pass. Failed and missing are separate kinds of ReadingFailure, and
        // that difference decides whether a line can be said again after a recovery.
        switch (readings[p].unicode()) {
        case u'r':
            rig.reader->setPressure(PressureReading{quint64(1000 * p), 0, 0});
            break;
        case u'f':
            rig.reader->setPressure(
                ReadingFailure::failed(QStringLiteral("/proc/pressure/io: Permission denied")));
            break;
        default:
            rig.reader->setPressure(ReadingFailure::missing(
                QStringLiteral("/proc/pressure/cpu: No such file or directory")));
        }
        QVERIFY(p == 0 ? rig.start() : rig.tick());
        // Pressure turns unavailable on the very first reading that fails and comes back on the
        // first that works, with no run of failures allowed for as there is for swap and disk
        // activity.
        QCOMPARE(rig.monitor->section<PressureSampler>()->snapshot().available,
                 readings[p] == u'r');
    }
    // With no lines expected this stays empty, and stderr has to stay silent.
    QByteArray expected;
    for (const QString& line : said)
        expected += line.toUtf8() + '\n';
    QCOMPARE(err.text(), expected);
}

// Two sections are held to the same rules by one test body; the flag picks which of them the
// helpers there read and feed.
void tst_SwapDiskPressure::snapshotsStandUntilTheirReadingsFail_data()
{
    QTest::addColumn<bool>("swap"); // else disk activity
    QTest::newRow("swap") << true;
    QTest::newRow("disk activity") << false;
}

void tst_SwapDiskPressure::snapshotsStandUntilTheirReadingsFail()
{
    QFETCH(bool, swap);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    // The two samplers are different types, so one side is cast to their shared base for the
    // conditional to have a common type. Through that base a single spy serves both.
    const SectionSampler& section =
        swap ? static_cast<const SectionSampler&>(*m.section<SwapSampler>())
             : *m.section<DiskActivitySampler>();
    // These helpers fetch the snapshot anew on each call, so what they return follows the passes
    // made in between.
    const auto stands = [&] {
        return swap ? m.section<SwapSampler>()->snapshot().available
                    : m.section<DiskActivitySampler>()->snapshot().available;
    };
    const auto reason = [&] {
        return swap ? m.section<SwapSampler>()->snapshot().reason
                    : m.section<DiskActivitySampler>()->snapshot().reason;
    };
    // An empty optional is a failed reading. The swap that works has 4096 - 1024 = 3072 bytes in
    // use, the figure looked for further down.
    const auto setReading = [&](bool works) {
        if (swap)
            rig.reader->setMemory(works ? std::optional(memoryWithSwap(4096, 1024)) : std::nullopt);
        else
            rig.reader->setDiskCounters(works ? std::optional(disks({{"sda", 0, 0}}))
                                              : std::nullopt);
    };
    // Before any pass a section is unavailable too, with a reason of its own, so that waiting can
    // be told from failing.
    QVERIFY(!stands());
    QCOMPARE(reason(), QStringLiteral("Not read yet"));
    setReading(true);
    QVERIFY(rig.start());
    QVERIFY(stands());
    QCOMPARE(reason(), QString());

    // As the other sections: failed readings publish nothing until the
    // third in a row, which says so once, with a reason.
    QSignalSpy announced(&section, &SectionSampler::snapshotChanged);
    // The spy is made after start(), so the count leaves out the first good pass. The loop stops
    // one short of failuresToUnavailable, and the tick after it is the one that tips the section
    // over.
    setReading(false);
    for (int pass = 1; pass < Vantora::failuresToUnavailable; ++pass)
        QVERIFY(rig.tick());
    QVERIFY(stands());
    QCOMPARE(announced.count(), 0);
    QVERIFY(rig.tick());
    QVERIFY(!stands());
    QVERIFY(!reason().isEmpty() && reason() != QStringLiteral("Not read yet"));
    QCOMPARE(announced.count(), 1);
    // Going unavailable leaves the last good figures in the snapshot; it is the flag and the
    // reason that change.
    if (swap)
        QCOMPARE(m.section<SwapSampler>()->snapshot().used, 3072u);

    // One good reading is enough to bring the section back, however many failed, and it clears the
    // reason.
    setReading(true);
    QVERIFY(rig.tick());
    QVERIFY(stands());
    QCOMPARE(reason(), QString());
}

void tst_SwapDiskPressure::fileSystemsAndTheChosenOne()
{
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    rig.reader->setDataFileSystems(QStringList{"/", "/home"});
    // setDisk() gives the sizes for "/", and setFileSystem() those for another path. The sizes are
    // total and free, so "/home" has 4000 - 1000 = 3000 in use, or 75 per cent.
    rig.reader->setDisk(DiskReading::sizes(1000, 500));
    rig.reader->setFileSystem("/home", DiskReading::sizes(4000, 1000));
    QCOMPARE(m.diskMountPoint(), QStringLiteral("/"));
    QVERIFY(rig.start());
    QCOMPARE(m.fileSystems(), (QStringList{"/", "/home"}));
    QVERIFY(m.diskMounted());
    QCOMPARE(m.diskTotal(), 1000u);
    QVERIFY(rig.tick());
    QCOMPARE(m.diskHistory().size(), 2);

    // Choosing another starts its history afresh, with its figures at once.
    QSignalSpy history(rig.monitor.get(), &Vantora::diskHistoryChanged);
    // No tick follows: choosing while the monitor runs takes a reading by itself, which is why the
    // new history already holds one record.
    rig.monitor->setDiskMountPoint("/home");
    QCOMPARE(m.diskMountPoint(), QStringLiteral("/home"));
    QCOMPARE(m.diskTotal(), 4000u);
    QCOMPARE(m.diskUsed(), 3000u);
    QCOMPARE(values(m.diskHistory()), QList<double>{75.0});
    // A lower bound, because emptying the old history and adding the first new record may be
    // announced apart or together.
    QVERIFY(history.count() >= 1);
    QVERIFY(rig.tick());
    QCOMPARE(m.diskHistory().size(), 2);

    // Unmounted: no figures read, none recorded, until it is back.
    const int queries = int(rig.reader->fileSystemQueries().size());
    rig.reader->setDataFileSystems(QStringList{"/"});
    QVERIFY(rig.tick());
    QVERIFY(!m.diskMounted());
    QCOMPARE(m.fileSystems(), QStringList{"/"});
    QCOMPARE(rig.reader->fileSystemQueries().size(), queries);
    // An unmounted choice keeps its history, unlike a new choice, which empties it.
    QCOMPARE(m.diskHistory().size(), 2);
    rig.reader->setDataFileSystems(std::nullopt); // a failed listing: the last one stands
    QVERIFY(rig.tick());
    QVERIFY(!m.diskMounted());
    QCOMPARE(m.fileSystems(), QStringList{"/"});
    rig.reader->setDataFileSystems(QStringList{"/", "/home"});
    QVERIFY(rig.tick());
    QVERIFY(m.diskMounted());
    // The history picks up where it left off: two records from before, one for this pass, and none
    // for the passes spent unmounted.
    QCOMPARE(m.diskHistory().size(), 3);

    // A choice that is not mounted reads as such at once; "/" always is.
    rig.monitor->setDiskMountPoint("/media/usb");
    QVERIFY(!m.diskMounted());
    QVERIFY(m.diskHistory().isEmpty());
    QVERIFY(rig.tick());
    QVERIFY(m.diskHistory().isEmpty());
    // With an empty listing, nothing but the rule for "/" can make the check below pass.
    rig.reader->setDataFileSystems(QStringList{});
    rig.monitor->setDiskMountPoint("/");
    QVERIFY(m.diskMounted());
    QCOMPARE(m.diskTotal(), 1000u);
}

void tst_SwapDiskPressure::aChosenFileSystemOfAnyTypeIsShown()
{
    // A tmpfs at the chosen path: the listing of data file systems leaves
    // it out, the reader says something is mounted there.
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    rig.reader->setDataFileSystems(QStringList{"/"});
    // Two sources are set apart here: the listing names what is offered as a choice, the mount
    // points say what is mounted at all.
    rig.reader->setMountPoints(QStringList{"/", "/proc", "/mnt/scratch"});
    rig.reader->setDisk(DiskReading::sizes(1000, 500));
    rig.reader->setFileSystem("/mnt/scratch", DiskReading::sizes(2000, 1500));
    QVERIFY(rig.start());
    rig.monitor->setDiskMountPoint("/mnt/scratch");
    QVERIFY(m.diskMounted());
    QCOMPARE(m.diskTotal(), 2000u);
    QVERIFY(rig.tick());
    QVERIFY(m.diskMounted());
    // One record comes from the choice itself and one from the tick. 2000 - 1500 leaves 500 in
    // use, 25 per cent of 2000.
    QCOMPARE(values(m.diskHistory()), (QList<double>{25.0, 25.0}));
    // Being chosen does not add the path to the list on offer.
    QCOMPARE(m.fileSystems(), QStringList{"/"});

    // Unmounted: nothing read until it is back.
    const int queries = int(rig.reader->fileSystemQueries().size());
    rig.reader->setMountPoints(QStringList{"/", "/proc"});
    QVERIFY(rig.tick());
    QVERIFY(!m.diskMounted());
    QCOMPARE(rig.reader->fileSystemQueries().size(), queries);
    rig.reader->setMountPoints(QStringList{"/", "/proc", "/mnt/scratch"});
    QVERIFY(rig.tick());
    QVERIFY(m.diskMounted());
    // Two records from before and one for the return; the unmounted pass left none.
    QCOMPARE(m.diskHistory().size(), 3);

    // The reader's word stands over the listing's.
    rig.reader->setDataFileSystems(QStringList{"/", "/mnt/scratch"});
    rig.reader->setMountPoints(QStringList{"/"});
    QVERIFY(rig.tick());
    QVERIFY(!m.diskMounted());
}

void tst_SwapDiskPressure::choosingAFileSystemDropsAReadingOnItsWay()
{
    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    rig.reader->setDataFileSystems(QStringList{"/", "/home"});
    rig.reader->setDisk(DiskReading::sizes(1000, 500));
    rig.reader->setFileSystem("/home", DiskReading::sizes(4000, 1000));
    // Chosen while stopped: nothing is read until the next pass.
    rig.monitor->setDiskMountPoint("/home");
    QVERIFY(rig.reader->fileSystemQueries().isEmpty());

    // A pass reads "/home", and "/" is chosen before its update lands.
    rig.monitor->startMonitoring();
    rig.monitor->setDiskMountPoint("/");
    QVERIFY(rig.published(1));
    // The figures are those of "/": 500 of 1000 in use, one record of 50. Had the reading of
    // "/home" been let in, there would be a total of 4000 or a record of 75.
    QCOMPARE(m.diskTotal(), 1000u);
    QCOMPARE(values(m.diskHistory()), QList<double>{50.0});
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include that follows is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(tst_SwapDiskPressure)
#include "tst_swapdiskpressure.moc"
