// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitor on passes that have nothing new to read, as another machine
// read through a server that scrapes it every few seconds gives them: the
// figures stand, nothing counts as a failing reading, and each history gains
// one record per new reading, not one per pass. A reading that fails is still
// one. Driven through the public face with fake readings and a fake clock.

#include "FlipCount.h"
#include "MonitorRig.h"
#include "PressureSampler.h"
#include "Vantora.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>
#include <utility>

using namespace std::chrono_literals;

namespace {

enum Section
{
    Cpu,
    Memory,
    Disk,
    Pressure,
    Network
};

// How many records the section's history holds.
qsizetype bars(const Vantora& m, int section)
{
    switch (section) {
    case Cpu:
        return m.cpuHistory().size();
    case Memory:
        return m.memoryHistory().size();
    case Disk:
        return m.diskHistory().size();
    case Pressure:
        return m.section<PressureSampler>()->snapshot().cpuHistory.size();
    default:
        return m.networkHistory().value(QStringLiteral("eth0")).size();
    }
}

// The section's figure as shown.
double figure(const Vantora& m, int section)
{
    switch (section) {
    case Cpu:
        return m.cpuUsage();
    case Memory:
        return double(m.memoryUsed());
    case Disk:
        return double(m.diskUsed());
    case Pressure:
        return m.section<PressureSampler>()->snapshot().cpu;
    default:
        return m.networkStats().isEmpty() ? -1.0 : double(m.networkStats().front().rxBps());
    }
}

bool available(const Vantora& m, int section)
{
    switch (section) {
    case Cpu:
        return m.cpuAvailable();
    case Memory:
        return m.memoryAvailable();
    case Disk:
        return m.diskAvailable();
    case Pressure:
        return m.section<PressureSampler>()->snapshot().available;
    default:
        return true;
    }
}

// The processors' first reading draws a bar of no load; rates draw nothing
// until their second.
qsizetype barsAfter(int section, int readings)
{
    return section == Pressure || section == Network ? readings - 1 : readings;
}

// The readings of new reading n, each section's changing with n, for the
// pass untilPass from now.
void setReading(MonitorRig& rig, int n, std::chrono::milliseconds untilPass = 1000ms)
{
    FakeSystemReader& r = *rig.reader;
    r.setPassReadings(SystemReader::PassReadings::New);
    r.setProcessorTicks(std::vector{ProcessorTicks{.user = 10 * n * n, .idle = 1000 * n}});
    r.setMemory(MemoryReading{1000, quint64(500 - 10 * n), 0, 1});
    r.setDisk(DiskReading::sizes(1000, quint64(600 - 10 * n)));
    r.setPressure(PressureReading{quint64(100000 * n * n), 0, 0});
    r.setNetwork({{QStringLiteral("eth0"), ByteCounters{quint64(1000 * n * n), 0, true}}});
    // Stamped with the time its reply came, half a second before that pass.
    r.setNetworkTakenAt(rig.clock->steadyNow() + untilPass - 500ms);
}

// Starts the monitor on the first reading and passes once more on the
// second, so that every section shows a figure worked out from two.
bool startWithTwoReadings(MonitorRig& rig)
{
    setReading(rig, 1, 0ms);
    if (!rig.start())
        return false;
    setReading(rig, 2);
    return rig.tick();
}

// What another machine's reader gives while its last reply is the one
// already read: nothing new, every reading absent, the network counters
// still those of the last reply.
void setNothingNew(MonitorRig& rig)
{
    FakeSystemReader& r = *rig.reader;
    r.setPassReadings(SystemReader::PassReadings::Unchanged);
    r.setProcessorTicks(std::nullopt);
    r.setMemory(std::nullopt);
    r.setDisk({});
    r.setPressure(std::nullopt);
}

// Every section, by the name its test rows carry.
constexpr std::pair<const char*, Section> sections[] = {{"processors", Cpu},
                                                        {"memory", Memory},
                                                        {"disk", Disk},
                                                        {"pressure", Pressure},
                                                        {"network", Network}};

} // namespace

class tst_UnchangedPasses : public QObject
{
    Q_OBJECT

private slots:
    void oneRecordPerNewReading_data();
    void oneRecordPerNewReading();
    void failingReadingsStillFail_data();
    void failingReadingsStillFail();
};

void tst_UnchangedPasses::oneRecordPerNewReading_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("everySeconds");
    for (const int seconds : {1, 15}) {
        for (const auto& [name, section] : sections)
            QTest::addRow("%s, a new reading every %d s", name, seconds) << int(section) << seconds;
    }
}

void tst_UnchangedPasses::oneRecordPerNewReading()
{
    QFETCH(int, section);
    QFETCH(int, everySeconds);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    QVERIFY(startWithTwoReadings(rig));
    QVERIFY(available(m, section));
    QSignalSpy availability(rig.monitor.get(), section == Cpu ? &Vantora::cpuAvailableChanged
                                               : section == Memory
                                                   ? &Vantora::memoryAvailableChanged
                                                   : &Vantora::diskAvailableChanged);
    const FlipCount pressureAvailability(*m.section<PressureSampler>(),
                                         [](const PressureSnapshot& s) { return s.available; });
    for (int n = 3; n <= 5; ++n) {
        const double shown = figure(m, section);
        setNothingNew(rig);
        // Nothing is published on these passes; the next new reading's pass
        // lands after anything they might have.
        for (int pass = 1; pass < everySeconds; ++pass) {
            rig.clock->advance(1000ms);
            QCoreApplication::processEvents();
            QVERIFY(available(m, section));
            QCOMPARE(figure(m, section), shown);
            QCOMPARE(bars(m, section), barsAfter(section, n - 1));
        }
        setReading(rig, n);
        QVERIFY(rig.tick());
        QCOMPARE(bars(m, section), barsAfter(section, n));
        QVERIFY(figure(m, section) != shown);
        QVERIFY(available(m, section));
        QCOMPARE(section == Pressure ? pressureAvailability.count() : availability.count(), 0);
    }
    // The rates went over the seconds between the readings: eth0's counter
    // grew by 1000 × (2n − 1) bytes over everySeconds.
    if (section == Network)
        QCOMPARE(m.networkStats().front().rxBps(), quint64(9000 / everySeconds));
}

void tst_UnchangedPasses::failingReadingsStillFail_data()
{
    QTest::addColumn<int>("section");
    for (const auto& [name, section] : sections)
        QTest::addRow("%s", name) << int(section);
}

// A machine that stops answering: its passes go on (they have something to
// say, that the readings failed), the sections go unavailable as for this
// machine, the histories gain nothing until it answers again, and then one
// record that spans the silence.
void tst_UnchangedPasses::failingReadingsStillFail()
{
    QFETCH(int, section);

    MonitorRig rig;
    const Vantora& m = *rig.monitor;
    QVERIFY(startWithTwoReadings(rig));
    const qsizetype before = bars(m, section);
    const double shown = figure(m, section);
    setNothingNew(rig);
    rig.reader->setPassReadings(SystemReader::PassReadings::New);
    for (int pass = 1; pass <= Vantora::failuresToUnavailable; ++pass)
        QVERIFY(rig.tickUnpublished());
    QTRY_COMPARE(available(m, section), section == Network);
    QCOMPARE(figure(m, section), shown);
    // The network's counters are no newer, so its passes publish nothing:
    // the answer that comes back is the next one published.
    setReading(rig, 3);
    QVERIFY(rig.tick());
    QVERIFY(available(m, section));
    QCOMPARE(bars(m, section), before + 1);
}

QTEST_MAIN(tst_UnchangedPasses)
#include "tst_unchangedpasses.moc"
