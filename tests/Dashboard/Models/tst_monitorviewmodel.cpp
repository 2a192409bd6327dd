// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The view model on a monitor with fake readings: the second row before
// the first reading, the file system chosen for the Disk box, that a text
// is announced only when it changes, and that the monitor reads at every
// pass only the interfaces that the totals count. The sections of the
// second row have tst_sectionmodels.

#include "DiskActivitySection.h"
#include "FakeMachine.h"
#include "MonitorViewModel.h"
#include "PressureSection.h"
#include "ReadingRecord.h"
#include "SectionOf.h"
#include "SwapSection.h"
#include "TestSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs a MonitorViewModel on the monitor of a FakeMachine and compares the texts, titles, menu
// entries and signals that come out. The tests connect the view with setMonitor, and most then
// give the fake readings, call start for the first pass and tick for each later one. A reading set
// on the fake shows only after the next pass, so each step sets figures, ticks and then compares.
// The saved settings are the one state that tests could pass to each other, which is why they are
// cleared around each test.
constexpr quint64 GiB = 1024ull * 1024 * 1024;
// Expected texts are built with the program's own size formatter, so the tests check which figures
// are shown and not how a size is spelled.
const auto H = &Vantora::humanReadableBytes;

QString rate(quint64 bytesPerSecond)
{
    return H(bytesPerSecond) + "/s";
}

} // namespace

class tst_MonitorViewModel : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it makes the application object, so the settings point to the test
    // folder before any test can open them.
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    // Qt Test runs init before and cleanup after each test function, and for each data row, so a
    // choice saved by one test is not followed by the next.
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void beforeTheFirstPassTheNewRowReadsZero();
    void theChosenFileSystemIsShown();
    void aChosenTmpfsReadsAsMounted();
    void aSavedFileSystemIsFollowedFromTheStart();
    void textsAreAnnouncedOnlyWhenTheyChange();
    void onlyTheCountedInterfacesAreReadAtEveryPass();
    void aNewReadingIsAnnouncedOnceAndWhole();
    void aCoreSectionNotAvailableSaysWhy_data();
    void aCoreSectionNotAvailableSaysWhy();
};

void tst_MonitorViewModel::beforeTheFirstPassTheNewRowReadsZero()
{
    FakeMachine m;
    MonitorViewModel view;
    // The monitor is connected but start is not called, so what follows is the state before any
    // reading.
    view.setMonitor(m.monitor.get());
    QCOMPARE(sectionOf<SwapSection>(view)->text(),
             "Used: " + H(0) + "  Free: " + H(0) + "  Total: " + H(0));
    QCOMPARE(sectionOf<DiskActivitySection>(view)->text(),
             "Read: " + rate(0) + "  Write: " + rate(0));
    QCOMPARE(sectionOf<PressureSection>(view)->text(),
             QStringLiteral("CPU: 0%  Memory: 0%  I/O: 0%"));
    QCOMPARE(view.diskTitle(), QStringLiteral("Disk"));
    // The texts read zero, but the lists of values stay empty: no zero is recorded for a pass that
    // has not run.
    QVERIFY(sectionOf<SwapSection>(view)->values().isEmpty());
    QVERIFY(sectionOf<DiskActivitySection>(view)->readValues().isEmpty());
    QVERIFY(sectionOf<PressureSection>(view)->cpuValues().isEmpty());
    QCOMPARE(sectionOf<DiskActivitySection>(view)->choice()->summary(),
             QStringLiteral("All disks"));
}

void tst_MonitorViewModel::theChosenFileSystemIsShown()
{
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    // The figures are the total and the free space. The used part is worked out from them: 100 -
    // 40 = 60 GiB, as compared at the end of this test.
    m.setDisk(100 * GiB, 40 * GiB);
    m.reader->setDataFileSystems(QStringList{"/", "/home", "/mnt/usb"});
    m.reader->setFileSystem(QStringLiteral("/home"), DiskReading::sizes(900 * GiB, 300 * GiB));
    m.reader->setFileSystem(QStringLiteral("/mnt/usb"), DiskReading::sizes(32 * GiB, 30 * GiB));
    QVERIFY(m.start());
    NamedChoice* choice = view.fileSystemChoice();
    QCOMPARE(choice->entryNames(), (QStringList{"/", "/home", "/mnt/usb"}));
    QCOMPARE(view.diskTitle(), QStringLiteral("Disk"));

    choice->choose(QStringLiteral("/mnt/usb"));
    // The choice reaches the monitor at once, without a pass. The figures follow with the next
    // one: 32 - 30 = 2 GiB used.
    QCOMPARE(m.monitor->diskMountPoint(), QStringLiteral("/mnt/usb"));
    QVERIFY(m.tick());
    QCOMPARE(view.diskTitle(), QStringLiteral("/mnt/usb"));
    QCOMPARE(view.diskText(),
             "Used: " + H(2 * GiB) + "  Free: " + H(30 * GiB) + "  Total: " + H(32 * GiB));

    // Unplugged: it reads as not mounted until another is picked.
    m.reader->setDataFileSystems(QStringList{"/", "/home"});
    m.reader->setFileSystem(QStringLiteral("/mnt/usb"), DiskReading{});
    QVERIFY(m.tick());
    QCOMPARE(view.diskTitle(), QStringLiteral("/mnt/usb (not mounted)"));
    QCOMPARE(view.diskText(), QStringLiteral("Not available"));
    // The missing file system keeps its entry, after the mounted ones, because it is still the
    // chosen one.
    QCOMPARE(choice->entryTexts(), (QStringList{"/", "/home", "/mnt/usb (not mounted)"}));

    choice->choose(QStringLiteral("/"));
    QVERIFY(m.tick());
    // For the root file system the title goes back to the general word and does not show the path.
    QCOMPARE(view.diskTitle(), QStringLiteral("Disk"));
    QCOMPARE(view.diskText(),
             "Used: " + H(60 * GiB) + "  Free: " + H(40 * GiB) + "  Total: " + H(100 * GiB));
}

void tst_MonitorViewModel::aChosenTmpfsReadsAsMounted()
{
    // Mounted at the chosen path, of a type that the menu's listing leaves
    // out: shown as any other while it is mounted, listed while chosen.
    QSettings().setValue(QStringLiteral("disk/fileSystem"), QStringLiteral("/mnt/scratch"));
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.setDisk(100 * GiB, 40 * GiB);
    m.reader->setDataFileSystems(QStringList{"/", "/home"});
    // The reader gives two lists: the data file systems fill the menu, while the mount points tell
    // whether the chosen path is mounted. The path is in the second only, so it must show without
    // the "not mounted" mark.
    m.reader->setMountPoints(QStringList{"/", "/home", "/mnt/scratch"});
    m.reader->setFileSystem(QStringLiteral("/mnt/scratch"), DiskReading::sizes(8 * GiB, 6 * GiB));
    QVERIFY(m.start());
    NamedChoice* choice = view.fileSystemChoice();
    QCOMPARE(view.diskTitle(), QStringLiteral("/mnt/scratch"));
    QCOMPARE(view.diskText(),
             "Used: " + H(2 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(8 * GiB));
    QVERIFY(!choice->gone());
    QCOMPARE(choice->entryTexts(), (QStringList{"/", "/home", "/mnt/scratch"}));

    // Only the mount points change here. The sizes of 8 and 6 GiB can still be read, so the mark
    // has to come from the list and not from a failed reading.
    m.reader->setMountPoints(QStringList{"/", "/home"});
    QVERIFY(m.tick());
    QCOMPARE(view.diskTitle(), QStringLiteral("/mnt/scratch (not mounted)"));
    QCOMPARE(choice->entryTexts(), (QStringList{"/", "/home", "/mnt/scratch (not mounted)"}));
    m.reader->setMountPoints(QStringList{"/", "/home", "/mnt/scratch"});
    QVERIFY(m.tick());
    QCOMPARE(view.diskTitle(), QStringLiteral("/mnt/scratch"));

    // Another chosen: the menu lists the data file systems alone.
    choice->choose(QStringLiteral("/home"));
    // There is no pass in between: the entry was there only because it was chosen, so it goes as
    // soon as another is.
    QCOMPARE(choice->entryTexts(), (QStringList{"/", "/home"}));
}

void tst_MonitorViewModel::aSavedFileSystemIsFollowedFromTheStart()
{
    // The temporary QSettings writes its value out when it is destroyed at the end of the
    // statement, so there is a file for the removal below to succeed on.
    QSettings().setValue(QStringLiteral("disk/fileSystem"), QStringLiteral("/home"));
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    // This holds before start, so the first pass already reads the saved file system and not the
    // root.
    QCOMPARE(m.monitor->diskMountPoint(), QStringLiteral("/home"));
    QCOMPARE(view.diskTitle(), QStringLiteral("/home"));
    // Following it writes nothing.
    QVERIFY(QFile::remove(QSettings().fileName()));
    m.reader->setDataFileSystems(QStringList{"/", "/home"});
    QVERIFY(m.start());
    // The file was removed before the first pass, so if it existed now, something would have
    // written the settings while merely following them.
    QVERIFY(!QFile::exists(QSettings().fileName()));
}

void tst_MonitorViewModel::textsAreAnnouncedOnlyWhenTheyChange()
{
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.setMemory(16 * GiB, 4 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    m.addPressure(0, 0, 0);
    QVERIFY(m.start());
    m.addDiskTraffic(QStringLiteral("sda"), 1000, 0);
    m.addPressure(5, 0, 0);
    QVERIFY(m.tick());

    // The spies are attached after two passes, once the rates stand at their first figures, so the
    // changes on the way there are not counted.
    QSignalSpy swap(sectionOf<SwapSection>(view), &SectionModel::textChanged);
    QSignalSpy disk(sectionOf<DiskActivitySection>(view), &SectionModel::textChanged);
    QSignalSpy pressure(sectionOf<PressureSection>(view), &SectionModel::textChanged);
    QSignalSpy title(&view, &MonitorViewModel::diskTitleChanged);
    // The same figures again.
    m.addDiskTraffic(QStringLiteral("sda"), 1000, 0);
    // The same amount is given for this pass as for the one before, so the figure is worked out
    // again and comes out equal. No signal may follow from that.
    m.addPressure(5, 0, 0);
    QVERIFY(m.tick());
    QCOMPARE(swap.count(), 0);
    QCOMPARE(disk.count(), 0);
    QCOMPARE(pressure.count(), 0);
    QCOMPARE(title.count(), 0);
    // Different ones.
    m.setSwap(8 * GiB, 5 * GiB);
    m.addDiskTraffic(QStringLiteral("sda"), 2000, 0);
    m.addPressure(7, 0, 0);
    QVERIFY(m.tick());
    // Only that a change is announced matters here. That it is announced exactly once is checked
    // in aNewReadingIsAnnouncedOnceAndWhole.
    QVERIFY(swap.count() > 0);
    QVERIFY(disk.count() > 0);
    QVERIFY(pressure.count() > 0);
    QCOMPARE(sectionOf<SwapSection>(view)->text(),
             "Used: " + H(3 * GiB) + "  Free: " + H(5 * GiB) + "  Total: " + H(8 * GiB));
}

void tst_MonitorViewModel::onlyTheCountedInterfacesAreReadAtEveryPass()
{
    FakeMachine m;
    // Lets the fake reader read chosen interfaces alone. The two counters below then tell which
    // kind of reading each pass made.
    m.reader->setNetworkInPart(true);
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    const QString eth0 = QStringLiteral("eth0");
    const QString veth0 = QStringLiteral("veth0");
    m.addTraffic(eth0, 0, 0, true);
    m.addTraffic(veth0, 0, 0);
    // The first pass lists eth0 as the one physical interface: the default
    // choice counts it alone, and the passes after the next read it alone.
    QVERIFY(m.start());
    // The traffic is added before the tick, because the tick is what reads it.
    const auto pass = [&](quint64 ethRate, quint64 vethRate) {
        m.addTraffic(eth0, ethRate, 0, true);
        m.addTraffic(veth0, vethRate, 0);
        return m.tick();
    };
    // Taken after start, so its reading of all interfaces is not in the differences below.
    int full = m.reader->networkReadCount();
    int partial = m.reader->partialNetworkReadCount();
    for (int i = 0; i < 4; ++i) {
        QVERIFY(pass(1000, 5000));
        QCOMPARE(view.downloadText(), "Download: " + rate(1000));
    }
    // Of the four passes the first still reads everything and the other three read eth0 alone: 1 +
    // 3 = 4.
    QCOMPARE(m.reader->networkReadCount(), full + 1);
    QCOMPARE(m.reader->partialNetworkReadCount(), partial + 3);

    // All interfaces: every one at every pass.
    view.interfaceChoice()->chooseAll();
    full = m.reader->networkReadCount();
    partial = m.reader->partialNetworkReadCount();
    QVERIFY(pass(1000, 5000));
    // 1000 + 5000 = 6000. veth0 went unread for three passes, and the traffic of those passes must
    // not pile up into this rate.
    QCOMPARE(view.downloadText(), "Download: " + rate(6000));
    QVERIFY(pass(1000, 5000));
    QCOMPARE(m.reader->networkReadCount(), full + 2);
    QCOMPARE(m.reader->partialNetworkReadCount(), partial);

    // One interface: that one.
    view.interfaceChoice()->chooseInterface(veth0);
    QVERIFY(pass(1000, 7000));
    QVERIFY(pass(1000, 3000));
    QCOMPARE(view.downloadText(), "Download: " + rate(3000));
    // Counted from the figures taken after chooseAll: two full passes there and one more right
    // after the new choice make 3. Only the second pass for veth0 is partial.
    QCOMPARE(m.reader->networkReadCount(), full + 3);
    QCOMPARE(m.reader->partialNetworkReadCount(), partial + 1);
}

void tst_MonitorViewModel::aNewReadingIsAnnouncedOnceAndWhole()
{
    // Every field of memory, disk, swap and pressure changes in one pass:
    // each text changes once, straight to the new reading, never to a mix
    // of its fields from two readings.
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.setMemory(16 * GiB, 4 * GiB);
    m.setDisk(100 * GiB, 40 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    m.addPressure(0, 0, 0);
    QVERIFY(m.start());
    // Pressure gets a second pass with figures other than zero before the spies are attached, so
    // the change that they count is from one real reading to another.
    m.addPressure(5, 1, 2);
    QVERIFY(m.tick());

    QSignalSpy memory(&view, &MonitorViewModel::memoryTextChanged);
    QSignalSpy disk(&view, &MonitorViewModel::diskTextChanged);
    QSignalSpy swap(sectionOf<SwapSection>(view), &SectionModel::textChanged);
    QSignalSpy pressure(sectionOf<PressureSection>(view), &SectionModel::textChanged);
    // Total and free change together, so a mix would show: the new total with the old free space
    // would read 32 - 4 = 28 GiB used instead of 12.
    m.setMemory(32 * GiB, 20 * GiB);
    m.setDisk(200 * GiB, 150 * GiB);
    m.setSwap(4 * GiB, 1 * GiB);
    // The shares are those of this pass alone: 7 after 5 reads as 7%, not 12%.
    m.addPressure(7, 3, 9);
    QVERIFY(m.tick());
    const auto space = [](quint64 used, quint64 free, quint64 total) {
        return "Used: " + H(used) + "  Free: " + H(free) + "  Total: " + H(total);
    };
    // Exactly one signal: a text rebuilt after each field would be announced more than once.
    QCOMPARE(memory.count(), 1);
    QCOMPARE(view.memoryText(), space(12 * GiB, 20 * GiB, 32 * GiB));
    QCOMPARE(disk.count(), 1);
    QCOMPARE(view.diskText(), space(50 * GiB, 150 * GiB, 200 * GiB));
    QCOMPARE(swap.count(), 1);
    QCOMPARE(sectionOf<SwapSection>(view)->text(), space(3 * GiB, 1 * GiB, 4 * GiB));
    QCOMPARE(pressure.count(), 1);
    QCOMPARE(sectionOf<PressureSection>(view)->text(),
             QStringLiteral("CPU: 7%  Memory: 3%  I/O: 9%"));
}

void tst_MonitorViewModel::aCoreSectionNotAvailableSaysWhy_data()
{
    // The section picks both the reading that fails and the text that is looked at. The reason
    // must come through to the text word for word.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cpu") << "cpu"
                         << "/proc/stat: Permission denied";
    QTest::newRow("memory") << "memory"
                            << "/proc/meminfo: not understood";
    QTest::newRow("disk") << "disk"
                          << "No such device";
}

void tst_MonitorViewModel::aCoreSectionNotAvailableSaysWhy()
{
    // As the other sections': the reason of the failed reading stands
    // beside "Not available" once the figures no longer stand, and goes
    // when the reading comes back.
    QFETCH(QString, section);
    QFETCH(QString, reason);
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    const auto reasonText = [&] {
        return section == "cpu"      ? view.cpuReasonText()
               : section == "memory" ? view.memoryReasonText()
                                     : view.diskReasonText();
    };
    // Setting good readings also replaces a failure set earlier, so the second call of this is the
    // recovery.
    const auto read = [&] {
        m.setLoads({25, 50});
        m.setMemory(16 * GiB, 4 * GiB);
        m.setDisk(100 * GiB, 40 * GiB);
    };
    const ReadingFailure failure = ReadingFailure::failed(reason);
    read();
    QVERIFY(m.start());
    QVERIFY(m.tick());
    QCOMPARE(reasonText(), QString());
    if (section == "cpu")
        m.reader->setProcessorTicks(failure);
    else if (section == "memory")
        m.reader->setMemory(failure);
    else
        m.reader->setDisk(failure);
    // The reason is due only after this many failed passes in a row. Counting with the record's
    // own constant keeps the test in step with it.
    for (int pass = 0; pass < ReadingRecord::failuresToUnavailable; ++pass)
        QVERIFY(m.tick());
    QCOMPARE(reasonText(), "Not available: " + reason);
    // Only the failing section says so.
    for (const QString& other :
         {view.cpuReasonText(), view.memoryReasonText(), view.diskReasonText()})
        if (other != reasonText())
            QCOMPARE(other, QString());
    read();
    // Two passes, as at the start: a processor load is the difference between two tick counts, so
    // one good reading after the failure is not enough for it.
    QVERIFY(m.tick());
    QVERIFY(m.tick());
    QCOMPARE(reasonText(), QString());
}

// Makes a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_MonitorViewModel)
#include "tst_monitorviewmodel.moc"
