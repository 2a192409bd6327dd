// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sections of the second row, as their view model holds them, on a
// monitor with fake readings: swap as Memory's line has it or "No swap
// space", the disks' rates for all of them or the one chosen, in bytes or
// bits per second, pressure or its absence, and the reason each gives while
// its figures do not stand.

#include "DiskActivitySampler.h"
#include "DiskActivitySection.h"
#include "FakeMachine.h"
#include "FigureText.h"
#include "MonitorViewModel.h"
#include "PressureSection.h"
#include "ReadingRecord.h"
#include "SectionOf.h"
#include "SeriesMath.h"
#include "SwapSection.h"
#include "TestSettings.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint64 GiB = 1024ull * 1024 * 1024;
constexpr quint64 MiB = 1024ull * 1024;
const auto H = &Vantora::humanReadableBytes;

QString rate(quint64 bytesPerSecond)
{
    return H(bytesPerSecond) + "/s";
}

} // namespace

Q_DECLARE_METATYPE(ReadingFailure)

class tst_SectionModels : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void swap_data();
    void swap();
    void diskActivity_data();
    void diskActivity();
    void aChosenDiskThatGoesKeepsItsPast();
    void pressure();
    void pressureNotAvailable();
    void aSectionNotAvailableSaysWhy_data();
    void aSectionNotAvailableSaysWhy();
    void anotherMachinesFailures_data();
    void anotherMachinesFailures();
    void anOutageIsAGap();
};

void tst_SectionModels::swap_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("free");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("no swap") << quint64(0) << quint64(0) << "No swap space" << QList<double>();
    QTest::newRow("a quarter used")
        << 8 * GiB << 6 * GiB
        << "Used: " + H(2 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(8 * GiB)
        << QList<double>{25, 25};
    QTest::newRow("unused") << 2 * GiB << 2 * GiB
                            << "Used: " + H(0) + "  Free: " + H(2 * GiB) + "  Total: " + H(2 * GiB)
                            << QList<double>{0, 0};
}

void tst_SectionModels::swap()
{
    QFETCH(quint64, total);
    QFETCH(quint64, free);
    QFETCH(QString, text);
    QFETCH(QList<double>, values);
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.setMemory(16 * GiB, 4 * GiB);
    m.setSwap(total, free);
    QVERIFY(m.start());
    QVERIFY(m.tick());
    QCOMPARE(sectionOf<SwapSection>(view)->text(), text);
    QCOMPARE(sectionOf<SwapSection>(view)->values(), values);
}

void tst_SectionModels::diskActivity_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("bits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("readValues");
    QTest::addColumn<QList<double>>("writeValues");
    QTest::addColumn<QString>("readScale");
    QTest::addColumn<QString>("writeScale");
    // Two passes after the first: nvme0n1 reads 3 MiB then 1 MiB a second
    // and writes 100 bytes; sda reads 0, then 512 bytes, and writes 0.
    QTest::newRow("all disks") << QString() << false
                               << "Read: " + rate(MiB + 512) + "  Write: " + rate(100)
                               << QList<double>{0, 3.0 * MiB, MiB + 512.0}
                               << QList<double>{0, 100, 100} << rate(3 * MiB) << rate(100);
    QTest::newRow("one disk") << "sda" << false << "Read: " + rate(512) + "  Write: " + rate(0)
                              << QList<double>{0, 0, 512} << QList<double>{0, 0, 0} << rate(512)
                              << QString();
    QTest::newRow("all disks, in bits")
        << QString() << true << "Read: 8.39 Mbit/s  Write: 800 bit/s"
        << QList<double>{0, 3.0 * MiB, MiB + 512.0} << QList<double>{0, 100, 100} << "25.17 Mbit/s"
        << "800 bit/s";
}

void tst_SectionModels::diskActivity()
{
    QFETCH(QString, chosen);
    QFETCH(bool, bits);
    QFETCH(QString, text);
    QFETCH(QList<double>, readValues);
    QFETCH(QList<double>, writeValues);
    QFETCH(QString, readScale);
    QFETCH(QString, writeScale);

    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 40 * GiB, 9 * GiB);
    m.addDiskTraffic(QStringLiteral("sda"), GiB, GiB);
    QVERIFY(m.start());
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 3 * MiB, 100);
    QVERIFY(m.tick());
    m.addDiskTraffic(QStringLiteral("nvme0n1"), MiB, 100);
    m.addDiskTraffic(QStringLiteral("sda"), 512, 0);
    QVERIFY(m.tick());

    QCOMPARE(sectionOf<DiskActivitySection>(view)->choice()->entryNames(),
             (QStringList{"nvme0n1", "sda"}));
    // Chosen after the passes: what is shown follows at once.
    if (!chosen.isEmpty())
        sectionOf<DiskActivitySection>(view)->choice()->choose(chosen);
    view.setBitsPerSecond(bits);
    QCOMPARE(sectionOf<DiskActivitySection>(view)->text(), text);
    QCOMPARE(sectionOf<DiskActivitySection>(view)->readValues(), readValues);
    QCOMPARE(sectionOf<DiskActivitySection>(view)->writeValues(), writeValues);
    QCOMPARE(sectionOf<DiskActivitySection>(view)->readScaleText(), readScale);
    QCOMPARE(sectionOf<DiskActivitySection>(view)->writeScaleText(), writeScale);
    // The monitor itself still publishes every disk.
    QCOMPARE(m.monitor->section<DiskActivitySampler>()->snapshot().rates.size(), 2);
}

void tst_SectionModels::aChosenDiskThatGoesKeepsItsPast()
{
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    m.addDiskTraffic(QStringLiteral("sdb"), 0, 0);
    QVERIFY(m.start());
    sectionOf<DiskActivitySection>(view)->choice()->choose(QStringLiteral("sdb"));
    m.addDiskTraffic(QStringLiteral("sdb"), 2048, 4096);
    QVERIFY(m.tick());
    QCOMPARE(sectionOf<DiskActivitySection>(view)->text(),
             "Read: " + rate(2048) + "  Write: " + rate(4096));

    // Unplugged: no traffic now, its bars stay while the monitor has them.
    m.removeDisk(QStringLiteral("sdb"));
    m.addDiskTraffic(QStringLiteral("sda"), 999, 999);
    QVERIFY(m.tick());
    QCOMPARE(sectionOf<DiskActivitySection>(view)->text(),
             "Read: " + rate(0) + "  Write: " + rate(0));
    QCOMPARE(sectionOf<DiskActivitySection>(view)->choice()->summary(),
             QStringLiteral("sdb (gone)"));
    QVERIFY(sectionOf<DiskActivitySection>(view)->readValues().contains(2048));
    QCOMPARE(sectionOf<DiskActivitySection>(view)->readScaleText(), rate(2048));
}

void tst_SectionModels::pressure()
{
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.addPressure(0, 0, 0);
    QVERIFY(m.start());
    m.addPressure(3.2, 0.0, 12.0);
    QVERIFY(m.tick());
    QCOMPARE(sectionOf<PressureSection>(view)->text(),
             QStringLiteral("CPU: 3%  Memory: 0%  I/O: 12%"));
    m.addPressure(100.0, 0.6, 0.4);
    QVERIFY(m.tick());
    QCOMPARE(sectionOf<PressureSection>(view)->text(),
             QStringLiteral("CPU: 100%  Memory: 1%  I/O: 0%"));
    const auto last = [](const QList<double>& values) {
        return values.isEmpty() ? -1.0 : std::round(values.constLast() * 10) / 10;
    };
    QCOMPARE(last(sectionOf<PressureSection>(view)->cpuValues()), 100.0);
    QCOMPARE(last(sectionOf<PressureSection>(view)->memoryValues()), 0.6);
    QCOMPARE(last(sectionOf<PressureSection>(view)->ioValues()), 0.4);
}

void tst_SectionModels::pressureNotAvailable()
{
    // A kernel without pressure files: said so once the machine is read,
    // and the graphs stay empty.
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.setMemory(16 * GiB, 4 * GiB);
    QVERIFY(m.start());
    QVERIFY(m.tick());
    QCOMPARE(sectionOf<PressureSection>(view)->text(),
             QStringLiteral("Not available on this system"));
    QVERIFY(sectionOf<PressureSection>(view)->cpuValues().isEmpty());
    QVERIFY(sectionOf<PressureSection>(view)->ioValues().isEmpty());
}

void tst_SectionModels::aSectionNotAvailableSaysWhy_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("fromTheStart");
    // From the start, the reason is the monitor's for a section never read.
    QTest::addColumn<QString>("reason");
    const QString swap = "Not available: Memory and swap could not be read";
    const QString disks = "Not available: The disks could not be read";
    const QString pressure = "Not available: Pressure stall information is not available";
    QTest::newRow("swap") << "swap" << false << swap;
    QTest::newRow("swap from the start") << "swap" << true << "Not available: Not read yet";
    QTest::newRow("disk activity") << "diskActivity" << false << disks;
    QTest::newRow("disk activity from the start")
        << "diskActivity" << true << "Not available: Not read yet";
    QTest::newRow("pressure") << "pressure" << false << pressure;
    QTest::newRow("pressure from the start") << "pressure" << true << pressure;
}

void tst_SectionModels::aSectionNotAvailableSaysWhy()
{
    // The reason stands beside the section's line once its reading has
    // failed long enough for the figures not to stand, said once, and goes
    // when the reading comes back; before the first reading of the machine
    // the figures claim nothing, so there is no reason to give.
    QFETCH(QString, section);
    QFETCH(bool, fromTheStart);
    QFETCH(QString, reason);
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    const QMap<QString, SectionModel*> sections{
        {"swap", sectionOf<SwapSection>(view)},
        {"diskActivity", sectionOf<DiskActivitySection>(view)},
        {"pressure", sectionOf<PressureSection>(view)}};
    SectionModel* model = sections.value(section);
    QVERIFY(model);
    const auto read = [&] {
        m.setLoads({25, 50});
        m.setMemory(16 * GiB, 4 * GiB);
        m.setSwap(8 * GiB, 6 * GiB);
        m.addDiskTraffic(QStringLiteral("sda"), 4096, 0);
        m.addPressure(5, 1, 2);
    };
    const auto fail = [&] {
        if (section == "swap")
            m.reader->setMemory(std::nullopt);
        else if (section == "diskActivity")
            m.reader->setDiskCounters(std::nullopt);
        else
            m.reader->setPressure(std::nullopt);
    };

    QVERIFY(model->reasonText().isEmpty());
    read();
    if (fromTheStart)
        fail();
    QVERIFY(m.start());
    QVERIFY(m.tick());
    if (!fromTheStart) {
        read();
        QVERIFY(m.tick());
        QVERIFY(model->reasonText().isEmpty());
        fail();
    }
    QSignalSpy announced(model, &SectionModel::reasonTextChanged);
    for (int pass = 0; pass < ReadingRecord::failuresToUnavailable; ++pass)
        QVERIFY(m.tick());
    QCOMPARE(model->reasonText(), reason);
    QCOMPARE(announced.count(), fromTheStart ? 0 : 1);
    // Only the failing section says so.
    for (const SectionModel* other : sections)
        if (other != model)
            QCOMPARE(other->reasonText(), QString());

    announced.clear();
    read();
    QVERIFY(m.tick());
    read();
    QVERIFY(m.tick());
    QVERIFY(model->reasonText().isEmpty());
    QCOMPARE(announced.count(), 1);
}

void tst_SectionModels::anotherMachinesFailures_data()
{
    QTest::addColumn<ReadingFailure>("failure");
    // Empty: every line keeps the figures it had.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no reply: an outage")
        << ReadingFailure::outage(QStringLiteral("connection refused")) << QString();
    QTest::newRow("a reply without the figures")
        << ReadingFailure::ofRemote(QStringLiteral("not in the reply"))
        << QStringLiteral("Not available: not in the reply");
}

void tst_SectionModels::anotherMachinesFailures()
{
    // Another machine that stops answering keeps its last figures on every
    // line for as long as it is silent (the page dims them and says since
    // when); one whose replies lack a reading says "Not available" there,
    // and never "on this system" of another machine.
    QFETCH(ReadingFailure, failure);
    QFETCH(QString, reason);
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    const auto read = [&] {
        m.setLoads({25, 50});
        m.setMemory(16 * GiB, 4 * GiB);
        m.setSwap(8 * GiB, 6 * GiB);
        m.setDisk(100 * GiB, 40 * GiB);
        m.addDiskTraffic(QStringLiteral("sda"), 4096, 0);
        m.addPressure(5, 1, 2);
    };
    const QList<SectionModel*> sections{sectionOf<SwapSection>(view),
                                        sectionOf<DiskActivitySection>(view),
                                        sectionOf<PressureSection>(view)};
    const auto texts = [&] {
        QStringList t{view.cpuUsageText(), view.memoryText(), view.diskText()};
        for (const SectionModel* s : sections)
            t.append(s->text());
        return t;
    };
    const auto reasons = [&] {
        QStringList t{view.cpuReasonText(), view.memoryReasonText(), view.diskReasonText()};
        for (const SectionModel* s : sections)
            t.append(s->reasonText());
        return t;
    };
    read();
    QVERIFY(m.start());
    read();
    QVERIFY(m.tick());
    const QStringList before = texts();
    QVERIFY(!before.contains(QStringLiteral("Not available")));

    m.reader->setProcessorTicks(failure);
    m.reader->setMemory(failure);
    m.reader->setDisk(failure);
    m.reader->setDiskCounters(failure);
    m.reader->setPressure(failure);
    for (int pass = 0; pass < 2 * ReadingRecord::failuresToUnavailable; ++pass)
        QVERIFY(m.tick());
    // A line with a reason reads "Not available" on the page.
    QCOMPARE(reasons(), QStringList(6, reason));
    if (reason.isEmpty())
        QCOMPARE(texts(), before);
    else
        QCOMPARE(sectionOf<PressureSection>(view)->text(), QStringLiteral("Not available"));
}

void tst_SectionModels::anOutageIsAGap()
{
    // Another machine busy at 100% through 25 s of silence, at 10% before
    // and after (and moving 1000 bytes a second over the network and to
    // disk, 100 000 unseen): the 30 bars show the silent seconds as gaps,
    // said "no reading", and no bar after them spreads the 25 s over one
    // second; the 5-minute span has no interval of the silence, nor one
    // above 10%.
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    const ReadingFailure silent = ReadingFailure::outage(QStringLiteral("connection refused"));
    const auto read = [&](double load) {
        const quint64 bytes = load > 10 ? 100'000 : 1000;
        m.addTraffic(QStringLiteral("eth0"), bytes, bytes, true);
        m.addDiskTraffic(QStringLiteral("sda"), bytes, bytes);
        m.setLoads({load, load});
        m.setMemory(16 * GiB, 4 * GiB);
        m.setSwap(8 * GiB, 6 * GiB);
        m.setDisk(100 * GiB, 40 * GiB);
        m.addPressure(load, 0, 0);
    };
    read(10);
    QVERIFY(m.start());
    for (int pass = 0; pass < 3; ++pass) {
        read(10);
        QVERIFY(m.tick());
    }
    constexpr int outage = 25;
    for (int pass = 0; pass < outage; ++pass) {
        read(100); // the machine runs on, unseen
        m.reader->setProcessorTicks(silent);
        m.reader->setMemory(silent);
        m.reader->setDisk(silent);
        m.reader->setPressure(silent);
        m.reader->setNetworkFailure(silent);
        m.reader->setDiskCounters(silent);
        QVERIFY(m.tick());
    }
    // A processor's label keeps its last reading through the gap.
    QCOMPARE(view.processors()->label(0), QStringLiteral("0 - 10.00%"));
    for (int pass = 0; pass < 3; ++pass) {
        read(10);
        QVERIFY(m.tick());
    }

    const auto gaps = [](const QList<double>& values) {
        return std::count_if(values.cbegin(), values.cend(),
                             [](double v) { return std::isnan(v); });
    };
    const auto top = [](const QList<double>& values) {
        double t = 0;
        for (const double v : values)
            t = std::max(t, v);
        return t;
    };
    // The first reading after the silence only starts the next load and
    // share: one more gap there.
    QCOMPARE(gaps(view.cpuValues()), outage + 1);
    QCOMPARE(gaps(view.memoryValues()), outage);
    QCOMPARE(gaps(view.diskValues()), outage);
    QCOMPARE(gaps(sectionOf<SwapSection>(view)->values()), outage);
    QCOMPARE(gaps(sectionOf<PressureSection>(view)->cpuValues()), outage + 1);
    QCOMPARE(top(view.cpuValues()), 10.0);
    QCOMPARE(std::round(top(sectionOf<PressureSection>(view)->cpuValues())), 10.0);
    // The rates' gaps, told apart from a rate that is no number, which
    // reads 0: the first reading after the silence only starts the next
    // rates.
    const auto rateGaps = [](const QList<double>& values) {
        return std::count(values.cbegin(), values.cend(), SeriesMath::rateGap);
    };
    const auto* activity = sectionOf<DiskActivitySection>(view);
    for (const QList<double>& rates : {view.downloadValues(), view.uploadValues(),
                                       activity->readValues(), activity->writeValues()}) {
        QCOMPARE(rateGaps(rates), outage + 1);
        QCOMPARE(top(rates), 1000.0);
        QCOMPARE(rates.constLast(), 1000.0);
    }
    const QString down = QStringLiteral("download");
    QCOMPARE(FigureText::barText(view.downloadValues()[5], down, 3),
             QStringLiteral("no reading · 3 s ago"));
    QCOMPARE(FigureText::graphDescription(QStringLiteral("Download"), view.downloadValues(), down),
             QStringLiteral("Download, last 30 readings, now 1,000 bytes/s download, peak 1,000 "
                            "bytes/s download"));
    // The bars stand a second apart: the gaps take the silent seconds.
    const QList<double> times = view.cpuTimes();
    QCOMPARE(times.size(), view.cpuValues().size());
    for (qsizetype i = 1; i < times.size(); ++i)
        QCOMPARE(times[i] - times[i - 1], 1000.0);
    QCOMPARE(FigureText::barText(view.cpuValues()[5], QString(), 3),
             QStringLiteral("no reading · 3 s ago"));
    QVERIFY(FigureText::graphDescription(QStringLiteral("CPU"), view.cpuValues(), QString())
                .endsWith(QStringLiteral("peak 10.00%")));

    view.setSpan(1);
    const QList<double> peaks = view.cpuPeaks();
    QVERIFY(peaks.contains(-1.0));
    QVERIFY(top(view.cpuValues()) <= 10.0);
    QVERIFY(top(sectionOf<PressureSection>(view)->cpuValues()) <= 10.5);
}

QTEST_GUILESS_MAIN(tst_SectionModels)
#include "tst_sectionmodels.moc"
