// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Linux readings on the machine that runs the tests, checked against
// what the kernel says through other routes, and the real monitor on top of
// them for a couple of passes. These are the only tests that wait real
// seconds: the first load reading needs two passes, one second apart.

#include "DiskActivitySource.h"
#include "DiskStatsParser.h"
#include "FileSystemQuery.h"
#include "Fixture.h"
#include "FrequencySource.h"
#include "GpuSource.h"
#include "HeatSource.h"
#include "HeatTree.h"
#include "LinuxSystemReader.h"
#include "NetDevParser.h"
#include "PowerSource.h"
#include "PressureParser.h"
#include "PressureSource.h"
#include "ProcFile.h"
#include "ProcTree.h"
#include "Vantora.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// An empty result stands for a file that cannot be opened. The pressure test relies on that to
// notice a kernel without those files.
QByteArray procText(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// sysconf() answers -1 for a failure or a value without a limit. Cast to unsigned that would be a
// huge number, so it becomes 0 here.
quint64 sysconfValue(int name)
{
    const long value = ::sysconf(name);
    return value > 0 ? static_cast<quint64>(value) : 0;
}

quint64 physicalMemory()
{
    return sysconfValue(_SC_PHYS_PAGES) * sysconfValue(_SC_PAGESIZE);
}

// What statvfs("/") says, in bytes, as df -B1 / shows it: Size, Used and
// Avail come from f_blocks, f_blocks - f_bfree and f_bavail.
struct RootFigures
{
    quint64 size = 0;
    quint64 free = 0;
    quint64 available = 0;

    // Compares all three figures. The tests that retry use it to tell whether the file system
    // changed while a reading was taken.
    friend bool operator==(const RootFigures&, const RootFigures&) = default;
};

RootFigures rootFigures()
{
    struct statvfs fs = {};
    // All zeros stand for a failed call. Two failures in a row would compare equal, which is why
    // the root test also asks for a size above 0.
    if (::statvfs("/", &fs) != 0)
        return {};
    // statvfs counts these blocks in units of f_frsize, not of f_bsize. Widening before the
    // multiplication keeps the product in 64 bits.
    return {static_cast<quint64>(fs.f_blocks) * fs.f_frsize,
            static_cast<quint64>(fs.f_bfree) * fs.f_frsize,
            static_cast<quint64>(fs.f_bavail) * fs.f_frsize};
}

quint64 rootSize()
{
    return rootFigures().size;
}

// MemTotal - MemAvailable, in bytes, as free(1) shows used memory.
qint64 usedMemoryNow()
{
    const QString text = QString::fromLatin1(procText("/proc/meminfo"));
    // The key is anchored to the start of a line, so MemTotal cannot match in the middle of
    // another name. The kernel's kB are units of 1024 bytes. A key that is not there gives 0.
    const auto figure = [&](const char* key) {
        const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(key),
                                      QRegularExpression::MultilineOption);
        return line.match(text).captured(1).toLongLong() * 1024;
    };
    return figure("MemTotal") - figure("MemAvailable");
}

// Keeps one processor busy for a while, so a load reading covering it
// cannot be zero.
void spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // volatile keeps the compiler from dropping a loop whose result nobody uses.
    volatile quint64 sink = 0;
    while (timer.elapsed() < milliseconds)
        sink = sink + 1;
}

} // namespace

class tst_LinuxSystemReader : public QObject
{
    Q_OBJECT

private slots:
    void processorTicksHaveOneEntryPerProcessor();
    void memoryMatchesThePhysicalPages();
    void rootFileSystemMatchesStatvfs();
    void fileSystemQueryDescribesItsFailure();
    void procFileReadsToTheEnd_data();
    void procFileReadsToTheEnd();
    void procFileReportsAMissingFile();
    void procFileKeptOpenReadsTheFileAnew();
    void networkCountersMatchProcNetDev();
    void networkCountersMarkTheLinksWithADevice();
    void networkCountersOfReadTheNamedLinksAlone();
    void swapMatchesProcMeminfo();
    void diskCountersKeepTheWholeDisks();
    void pressureMatchesProcPressure();
    void heatClockPowerAndGpuReadTheirRoots();
    void clockAndPowerFollowTheirFilesAtOnePassInFive();
    void failedReadingsNameTheirFile_data();
    void failedReadingsNameTheirFile();
    void mountPointsOfAnyType();
    void dataFileSystemsHoldTheRoot();
    void monitorPublishesPlausibleFigures();
};

void tst_LinuxSystemReader::processorTicksHaveOneEntryPerProcessor()
{
    // A single reading is enough here because the count of processors and their online marks are
    // compared, not the load, which needs two.
    const auto ticks = LinuxSystemReader().processorTicks();
    QVERIFY(ticks);

    // The digits are required so that the first line, "cpu " with the sum of all processors, is
    // not counted as one.
    const QRegularExpression processorLine(QStringLiteral("^cpu\\d+ "),
                                           QRegularExpression::MultilineOption);
    const QString stat = QString::fromLatin1(procText("/proc/stat"));
    // Every processor the system has, the offline ones marked.
    QCOMPARE(quint64(ticks->size()), sysconfValue(_SC_NPROCESSORS_CONF));
    const auto online = std::count_if(ticks->cbegin(), ticks->cend(),
                                      [](const ProcessorTicks& t) { return t.online; });
    // /proc/stat has lines for online processors only, so it is compared with the marked entries
    // and not with the size of the list. On a machine with 8 processors and 2 of them offline, the
    // list has 8 entries and 6 are marked.
    QCOMPARE(qsizetype(online), stat.count(processorLine));
    QCOMPARE(quint64(online), sysconfValue(_SC_NPROCESSORS_ONLN));
}

void tst_LinuxSystemReader::memoryMatchesThePhysicalPages()
{
    const auto memory = LinuxSystemReader().memory();
    QVERIFY(memory);
    QCOMPARE(memory->physicalBytes, physicalMemory());
    QCOMPARE(memory->pageSize, sysconfValue(_SC_PAGESIZE));
    QVERIFY(memory->freePages > 0);
    // Free and reclaimable memory are counted in pages, so they have to be multiplied by the page
    // size before they are held against the bytes. Together they cannot exceed what the machine
    // has.
    QVERIFY((memory->freePages + memory->reclaimablePages) * memory->pageSize <=
            memory->physicalBytes);
}

void tst_LinuxSystemReader::rootFileSystemMatchesStatvfs()
{
    // Other programs write to the disk as the test runs: compare a reading
    // taken between two equal answers of statvfs, as close together as a
    // reader already made allows.
    LinuxSystemReader reader;
    // A round in which the figures moved is thrown away and tried again. The first undisturbed
    // round makes all the checks and returns, so the failure below is reached only if 500 rounds
    // were disturbed.
    for (int attempt = 0; attempt < 500; ++attempt) {
        const RootFigures before = rootFigures();
        const Reading<DiskReading> reading = reader.rootFileSystem();
        if (rootFigures() != before)
            continue;
        QVERIFY(reading);
        const DiskReading& disk = *reading;
        // Each size is optional on its own, so all three are checked before they are read.
        QVERIFY(disk.sizeBytes && disk.freeBytes && disk.availableBytes);
        QVERIFY(before.size > 0);
        QCOMPARE(*disk.sizeBytes, before.size);
        QCOMPARE(*disk.freeBytes, before.free);
        QCOMPARE(*disk.availableBytes, before.available);
        // What ordinary users may take is at most what is free, because the blocks reserved for
        // root count as free but not as available.
        QVERIFY(*disk.availableBytes <= *disk.freeBytes && *disk.freeBytes <= *disk.sizeBytes);
        return;
    }
    QFAIL("the root file system changed under every reading");
}

void tst_LinuxSystemReader::fileSystemQueryDescribesItsFailure()
{
    const Reading<DiskReading> disk = FileSystemQuery::sizesOf("/no/such/directory/here");
    QVERIFY(!disk);
    QCOMPARE(disk.reason(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    // A path that does not exist is a failed reading with a reason, which is kept apart from
    // absent, the answer for something the machine does not have.
    QVERIFY(!disk.absent());
}

void tst_LinuxSystemReader::procFileReadsToTheEnd_data()
{
    QTest::addColumn<int>("size");

    // The inline size is asked of the type itself, so the rows stay on both sides of the border if
    // it changes: a text that just fits, one that needs a single byte more, and one that needs
    // several rounds of growth.
    const int inlineSize = int(ProcFile::Text().capacity());
    QTest::newRow("empty") << 0;
    QTest::newRow("small") << 100;
    QTest::newRow("fills the inline buffer") << inlineSize;
    QTest::newRow("one byte more") << inlineSize + 1;
    QTest::newRow("hundreds of processors' worth") << 10 * inlineSize + 7;
}

void tst_LinuxSystemReader::procFileReadsToTheEnd()
{
    QFETCH(int, size);

    QByteArray content(size, Qt::Uninitialized);
    // The letters run from a to z over and over, so a piece that is lost, repeated or out of place
    // shows up in the comparison, which a constant filling would not reveal.
    for (int i = 0; i < size; ++i)
        content[i] = char('a' + i % 26);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(content), qint64(size));
    // Closing writes out what QFile still holds in its buffer. The file stays on disk until the
    // QTemporaryFile object is destroyed.
    file.close();

    ProcFile::Text text;
    // The nine bytes must be gone afterwards: read() replaces the text and does not add to it. In
    // the empty row they are the only thing that could be left behind.
    text.append("left over", 9);
    QVERIFY(ProcFile::read(QFile::encodeName(file.fileName()).constData(), text));
    QCOMPARE(QByteArray(text.constData(), text.size()), content);
}

void tst_LinuxSystemReader::procFileReportsAMissingFile()
{
    ProcFile::Text text;
    QVERIFY(!ProcFile::read("/proc/no-such-file", text));
    QVERIFY(text.isEmpty());
    // The second round goes through an object and starts from a text that is not empty. A failed
    // read has to clear it, or a caller would take the previous file's content for this one's.
    // Constructing the object raises no error; read() reports it.
    text.append("left over", 9);
    QVERIFY(!ProcFile("/proc/no-such-file").read(text));
    QVERIFY(text.isEmpty());
}

void tst_LinuxSystemReader::procFileKeptOpenReadsTheFileAnew()
{
    // The file stays open between reads: each read starts from the start
    // and shows what the file holds now, shorter or longer.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("cpu  1 2 3\ncpu0 1 2 3\n");
    // The reader opens the file by its path and does not see what is still in this object's write
    // buffer, so each change has to be flushed before it is read.
    file.flush();
    const QByteArray path = QFile::encodeName(file.fileName());
    const ProcFile procFile(path.constData());
    ProcFile::Text text;
    QVERIFY(procFile.read(text));
    QCOMPARE(QByteArray(text.constData(), text.size()), "cpu  1 2 3\ncpu0 1 2 3\n");

    // Emptying the file does not move the write position, which is at 22 after the two lines
    // above. Without the seek the new text would start there, behind a gap of zero bytes.
    QVERIFY(file.resize(0));
    file.seek(0);
    file.write("cpu  4 5 6\n");
    file.flush();
    QVERIFY(procFile.read(text));
    // The new text is 11 bytes and the old one was 22, so a read that started from the old
    // position, or kept old bytes, would not compare equal.
    QCOMPARE(QByteArray(text.constData(), text.size()), "cpu  4 5 6\n");

    // The real files, twice through one object.
    const ProcFile stat("/proc/stat");
    // The kernel makes up this text as it is read. The second pass shows that going back to the
    // start of the open file gives a full text again and not just its end.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(stat.read(text));
        QVERIFY(QByteArray(text.constData(), text.size()).startsWith("cpu "));
    }
}

void tst_LinuxSystemReader::networkCountersMatchProcNetDev()
{
    // The routing socket's 64-bit counters lie between two readings of
    // /proc/net/dev, taken just before and after, for the same interfaces.
    LinuxSystemReader reader;
    for (int pass = 0; pass < 3; ++pass) { // the socket stays open between passes
        // The order of the three readings matters. The counters of a link grow, so a value read in
        // the middle has to be at least the one before and at most the one after; equality could
        // not be asked for while there is traffic.
        const auto before = NetDevParser::parse(procText("/proc/net/dev"));
        const InterfaceCounters counters = reader.networkCounters().value();
        const auto after = NetDevParser::parse(procText("/proc/net/dev"));
        QVERIFY(before && after);
        QVERIFY(!counters.contains(QStringLiteral("lo")));
        // With equal sizes, and each name found in both texts below, the two routes list the same
        // links. Both leave out the loopback.
        QCOMPARE(counters.keys().size(), before->size());
        for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
            const QString& name = it.key();
            QVERIFY2(before->contains(name) && after->contains(name), qPrintable(name));
            QVERIFY2(before->value(name).rx <= it->rx && it->rx <= after->value(name).rx,
                     qPrintable(name));
            QVERIFY2(before->value(name).tx <= it->tx && it->tx <= after->value(name).tx,
                     qPrintable(name));
        }
    }
}

void tst_LinuxSystemReader::networkCountersMarkTheLinksWithADevice()
{
    // As `ls -l /sys/class/net` shows them: those outside devices/virtual.
    QStringList expected;
    const QDir sysfs(QStringLiteral("/sys/class/net"));
    for (const QString& name : sysfs.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        // The entries of this directory are links into /sys/devices. Their resolved path tells a
        // network card from a bridge or a tunnel, whose directory lies under devices/virtual.
        const QString resolved = QFileInfo(sysfs.filePath(name)).canonicalFilePath();
        if (!resolved.startsWith(QStringLiteral("/sys/devices/virtual/")))
            expected << name;
    }
    QStringList physical;
    const InterfaceCounters counters = LinuxSystemReader().networkCounters().value();
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        if (it->physical)
            physical << it.key();
    // The map and the directory listing each have their own order, so both lists are sorted the
    // same way before they are compared.
    physical.sort();
    expected.sort();
    QCOMPARE(physical, expected);
}

void tst_LinuxSystemReader::networkCountersOfReadTheNamedLinksAlone()
{
    LinuxSystemReader reader;
    // Nothing names the links before a full reading.
    QCOMPARE(reader.networkCountersOf({QStringLiteral("eth0")}), std::nullopt);
    const InterfaceCounters all = reader.networkCounters().value();
    QVERIFY(!all.isEmpty());
    // Every link by name but one, and a name no link has: between two full
    // readings, with the same device marks; the unknown name left out.
    QSet<QString> names;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        names.insert(it.key());
    // With the links eth0 and wlan0, eth0 is left out and the names asked for are wlan0 and
    // no-such-link0. One entry comes back, all.size() - 1. On a machine with a single link the
    // answer is an empty list that is still set.
    const QString left = all.cbegin().key();
    names.remove(left);
    names.insert(QStringLiteral("no-such-link0"));
    for (int pass = 0; pass < 3; ++pass) { // the socket stays open between passes
        // The full readings on either side give the bounds for the counters in between, and the
        // first of them also gives the device marks to compare with.
        const InterfaceCounters before = reader.networkCounters().value();
        const std::optional<InterfaceCounters> some = reader.networkCountersOf(names);
        const InterfaceCounters after = reader.networkCounters().value();
        QVERIFY(some);
        QCOMPARE(some->size(), all.size() - 1);
        QVERIFY(!some->contains(left));
        for (auto it = some->cbegin(); it != some->cend(); ++it) {
            const QString& name = it.key();
            QVERIFY2(before.contains(name) && after.contains(name), qPrintable(name));
            QVERIFY2(before[name].rx <= it->rx && it->rx <= after[name].rx, qPrintable(name));
            QVERIFY2(before[name].tx <= it->tx && it->tx <= after[name].tx, qPrintable(name));
            QCOMPARE(it->physical, before[name].physical);
        }
    }
}

void tst_LinuxSystemReader::swapMatchesProcMeminfo()
{
    // Swap moves slowly: compare a reading taken between two equal texts.
    const auto figure = [](const QByteArray& text, const char* key) {
        const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(key),
                                      QRegularExpression::MultilineOption);
        return line.match(QString::fromLatin1(text)).captured(1).toULongLong() * 1024;
    };
    LinuxSystemReader reader;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QByteArray before = procText("/proc/meminfo");
        const auto memory = reader.memory();
        const QByteArray after = procText("/proc/meminfo");
        // Free swap is the figure that moves, so it decides whether the round counts. An
        // undisturbed round makes the comparison and ends the test.
        if (figure(before, "SwapFree") != figure(after, "SwapFree"))
            continue;
        QVERIFY(memory);
        QCOMPARE(memory->swapTotalBytes, figure(after, "SwapTotal"));
        QCOMPARE(memory->swapFreeBytes, figure(after, "SwapFree"));
        return;
    }
    QFAIL("swap changed under every reading");
}

void tst_LinuxSystemReader::diskCountersKeepTheWholeDisks()
{
    // Those of /proc/diskstats that /sys/block shows with a device.
    LinuxSystemReader reader;
    for (int pass = 0; pass < 2; ++pass) { // the second answers from what it learned
        const auto before = DiskStatsParser::parse(procText("/proc/diskstats"));
        const Reading<DiskCounters> disks = reader.source<DiskActivitySource>()->diskCounters();
        const auto after = DiskStatsParser::parse(procText("/proc/diskstats"));
        QVERIFY(before && disks && after);
        QStringList expected;
        for (auto it = after->cbegin(); it != after->cend(); ++it) {
            // A slash cannot be part of a file name, so sysfs writes an exclamation mark for it:
            // cciss/c0d0 is found as /sys/block/cciss!c0d0.
            QString sysName = it.key();
            sysName.replace(u'/', u'!');
            // /sys/block has whole disks at its top level, so partitions are not found here. Loop
            // and RAM disks are there but have no device entry, and so they are left out as well.
            if (QFileInfo::exists(QStringLiteral("/sys/block/%1/device").arg(sysName)))
                expected << it.key();
        }
        QStringList names = disks->keys();
        names.sort();
        expected.sort();
        QCOMPARE(names, expected);
        for (auto it = disks->cbegin(); it != disks->cend(); ++it) {
            // The byte counters are compared like those of the links: they grow, so the reading
            // lies between the values just before and just after it.
            const DiskByteCounters low = before->value(it.key()), high = after->value(it.key());
            QVERIFY2(low.readBytes <= it->readBytes && it->readBytes <= high.readBytes,
                     qPrintable(it.key()));
            QVERIFY2(low.writtenBytes <= it->writtenBytes && it->writtenBytes <= high.writtenBytes,
                     qPrintable(it.key()));
        }
    }
}

void tst_LinuxSystemReader::pressureMatchesProcPressure()
{
    // The total of the "some" line is the time, in microseconds since boot, in which at least one
    // task was waiting. It never gets smaller, so it can serve as a bound on both sides.
    const auto total = [](const char* path) { return PressureParser::someTotal(procText(path)); };
    LinuxSystemReader reader;
    const std::optional<quint64> cpuBefore = total("/proc/pressure/cpu");
    const std::optional<quint64> ioBefore = total("/proc/pressure/io");
    const std::optional<quint64> memoryBefore = total("/proc/pressure/memory");
    const Reading<PressureReading> reading = reader.source<PressureSource>()->pressure();
    // One missing file is enough for the whole reading to be nothing, as the reading holds all
    // three totals together. The second call checks that the answer stays the same when asked
    // again.
    if (!cpuBefore || !ioBefore || !memoryBefore) {
        // A kernel without pressure stall information, or booted with
        // psi=0: nothing, and nothing after.
        QCOMPARE(reading, std::nullopt);
        QCOMPARE(reader.source<PressureSource>()->pressure(), std::nullopt);
        return;
    }
    QVERIFY(reading);
    // The upper bound is read inside the comparison, so after the reading was taken. Reading it
    // together with the lower bounds would make it too small on a busy machine.
    QVERIFY(*cpuBefore <= reading->cpuMicroseconds &&
            reading->cpuMicroseconds <= *total("/proc/pressure/cpu"));
    QVERIFY(*memoryBefore <= reading->memoryMicroseconds &&
            reading->memoryMicroseconds <= *total("/proc/pressure/memory"));
    QVERIFY(*ioBefore <= reading->ioMicroseconds &&
            reading->ioMicroseconds <= *total("/proc/pressure/io"));
}

void tst_LinuxSystemReader::heatClockPowerAndGpuReadTheirRoots()
{
    const QString tree = HeatTree::source();
    // Both roots are replaced, the one for /proc as encoded bytes and the one for /sys as a
    // string, so the figures come from the tree and not from the machine that runs the test.
    LinuxSystemReader reader(QFile::encodeName(tree + "/proc"), tree + "/sys");
    const auto heat = reader.source<HeatSource>()->heat();
    QVERIFY(heat && heat->hottest());
    QCOMPARE(reader.source<FrequencySource>()->frequency()->policies.size(), 8u);
    QVERIFY(reader.source<PowerSource>()->power()->battery());
    // The time handed in moves on with each call, 1 s here and 2 s for the next one.
    const auto gpu = reader.source<GpuSource>()->gpu(std::chrono::seconds(1));
    QCOMPARE(gpu->cards.size(), 2u);
    // The clients are looked for only once asked.
    QVERIFY(gpu->clients.empty());
    // Asking for the clients takes effect with the next reading, where the three of them appear.
    // The cards are read either way.
    reader.source<GpuSource>()->watchClients(true);
    QCOMPARE(reader.source<GpuSource>()->gpu(std::chrono::seconds(2))->clients.size(), 3u);

    // This machine's empty tree: each of them absent.
    QTemporaryDir empty;
    // The same empty directory serves as both roots. Each source has to answer absent, which tells
    // a machine without such hardware from one where a file could not be read.
    LinuxSystemReader bare(QFile::encodeName(empty.path()), empty.path());
    QVERIFY(bare.source<HeatSource>()->heat().absent());
    QVERIFY(bare.source<FrequencySource>()->frequency().absent());
    QVERIFY(bare.source<PowerSource>()->power().absent());
    QVERIFY(bare.source<GpuSource>()->gpu(std::chrono::seconds(1)).absent());
}

void tst_LinuxSystemReader::clockAndPowerFollowTheirFilesAtOnePassInFive()
{
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString sys = dir.path() + "/sys";
    LinuxSystemReader reader(QFile::encodeName(dir.path() + "/proc"), sys);
    FrequencySource* clock = reader.source<FrequencySource>();
    PowerSource* power = reader.source<PowerSource>();
    // Each call of this lambda is a pass of the clock source, and each call of the next one a pass
    // of the power source. An extra call anywhere in the test would shift the pass at which the
    // files are read again.
    const auto kilohertz = [&] { return *clock->frequency()->policies.front().kilohertz; };
    const auto percent = [&] {
        // The list is copied out of the reading so that the iterators below stay valid. A missing
        // BAT0, or one without a capacity, gives -1, which no row of the test expects.
        const auto supplies = power->power()->supplies;
        const auto bat0 = std::find_if(supplies.cbegin(), supplies.cend(),
                                       [](const PowerSupply& s) { return s.name == "BAT0"; });
        return bat0 == supplies.cend() ? -1 : bat0->capacityPercent.value_or(-1);
    };
    // This is pass 1 of both sources, the one that reads the files. It has to come before the
    // files are changed, or there would be no older figures to repeat.
    QCOMPARE(kilohertz(), 3592831);
    QCOMPARE(percent(), 73);

    QVERIFY(
        HeatTree::write(sys + "/devices/system/cpu/cpufreq/policy0/scaling_cur_freq", "1400000\n"));
    const QString uevent =
        sys + "/devices/LNXSYSTM:00/LNXSYBUS:00/PNP0C0A:00/power_supply/BAT0/uevent";
    QFile file(uevent);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Changes one field and keeps the rest of the text, so that the supply is still recognised as
    // the same battery.
    const QByteArray text = file.readAll().replace("CAPACITY=73\n", "CAPACITY=72\n");
    file.close();
    QVERIFY(HeatTree::write(uevent, text));
    // The four passes after a read give its figures again; the next one reads.
    for (int pass = 2; pass <= 5; ++pass) {
        QCOMPARE(kilohertz(), 3592831);
        QCOMPARE(percent(), 73);
    }
    QCOMPARE(kilohertz(), 1400000);
    QCOMPARE(percent(), 72);
}

void tst_LinuxSystemReader::failedReadingsNameTheirFile_data()
{
    QTest::addColumn<QString>("file");
    // Left out of the tree; else the text written there.
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QByteArray>("text");

    for (const char* file : {"stat", "meminfo", "diskstats", "self/mountinfo"})
        QTest::addRow("%s missing", file) << file << true << QByteArray();
    // The mount table passes over lines it can't read.
    for (const char* file : {"stat", "meminfo", "diskstats"})
        QTest::addRow("%s garbled", file) << file << false << QByteArray("no such lines\n");
}

void tst_LinuxSystemReader::failedReadingsNameTheirFile()
{
    QFETCH(QString, file);
    QFETCH(bool, missing);
    QFETCH(QByteArray, text);

    const ProcTree tree;
    QVERIFY(tree.isValid());
    if (!missing)
        QVERIFY(tree.write(file, text));
    LinuxSystemReader reader(tree.root());
    // The four readings have different types, so the lambda is generic. A reading that succeeded
    // gives nullopt, which then fails the comparison below in place of a text.
    const auto reasonOf = [&](const auto& reading) -> std::optional<QString> {
        if (reading)
            return std::nullopt;
        return reading.reason();
    };
    // Picks the reading that depends on the file of this row. A new file in the table needs its
    // own branch here, as anything not listed falls through to the mount table.
    const std::optional<QString> reason =
        file == "stat"        ? reasonOf(reader.processorTicks())
        : file == "meminfo"   ? reasonOf(reader.memory())
        : file == "diskstats" ? reasonOf(reader.source<DiskActivitySource>()->diskCounters())
                              : reasonOf(reader.dataFileSystems());
    const QString path = QFile::decodeName(tree.root()) + u'/' + file;
    // For a missing stat file the whole reason is the tree's root followed by "/stat: " and the
    // system's text for ENOENT. That text is asked of strerror() because it depends on the
    // machine's language.
    QCOMPARE(reason, path + ": " +
                         (missing ? QString::fromLocal8Bit(std::strerror(ENOENT))
                                  : QStringLiteral("not understood")));
}

void tst_LinuxSystemReader::mountPointsOfAnyType()
{
    // A tmpfs and the proc file system are mount points, though not data
    // file systems; a mount hidden under a later one at the same point
    // leaves it one.
    const ProcTree tree;
    QVERIFY(tree.isValid());
    // The type stands after the lone dash, and \040 is the octal form in which the kernel writes a
    // blank inside a path. Mounts 24 and 25 share one point: the later tmpfs covers the ext4 below
    // it.
    const QByteArray text = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "22 21 0:5 / /proc rw - proc proc rw\n"
                            "23 21 0:40 / /mnt/scratch rw - tmpfs tmpfs rw\n"
                            "24 21 8:17 / /mnt/back\\040up rw - ext4 /dev/sdb1 rw\n"
                            "25 24 0:41 / /mnt/back\\040up rw - tmpfs tmpfs rw\n";
    QVERIFY(tree.write(QStringLiteral("self/mountinfo"), text));
    LinuxSystemReader reader(tree.root());
    // The ext4 at "/mnt/back up" is not listed since it lies hidden under the tmpfs, which leaves
    // the root as the only data file system.
    QCOMPARE(reader.dataFileSystems(), QStringList{"/"});
    const QStringList points{"/", "/proc", "/mnt/scratch", "/mnt/back up"};
    for (const QString& point : points)
        QCOMPARE(reader.isMountPoint(point), true);
    // The path has to be the mount point itself, in its decoded form: not its parent, not a
    // directory inside it, not the escaped spelling, and not the name with a slash at the end.
    for (const char* path : {"/mnt", "/mnt/scratch/sub", "/mnt/back\\040up", "/proc/"})
        QCOMPARE(reader.isMountPoint(QString::fromUtf8(path)), false);

    // A table that can't be read tells nothing.
    QVERIFY(tree.write(QStringLiteral("self/mountinfo"), "21 1 8:1 / / rw\n"));
    LinuxSystemReader broken(tree.root());
    QCOMPARE(broken.isMountPoint(QStringLiteral("/")), std::nullopt);
    QCOMPARE(LinuxSystemReader(tree.root() + "/none").isMountPoint(QStringLiteral("/")),
             std::nullopt);
}

void tst_LinuxSystemReader::dataFileSystemsHoldTheRoot()
{
    LinuxSystemReader reader;
    for (int pass = 0; pass < 2; ++pass) { // the second from the kept list
        const Reading<QStringList> points = reader.dataFileSystems();
        QVERIFY(points);
        QVERIFY(!points->isEmpty());
        // The root comes first in the list, ahead of any other file system the machine has
        // mounted.
        QCOMPARE(points->first(), QStringLiteral("/"));
        QVERIFY(!points->contains(QStringLiteral("/proc")));
        QVERIFY(!points->contains(QStringLiteral("/sys")));
        // Though mounted, as "/" is.
        QCOMPARE(reader.isMountPoint(QStringLiteral("/proc")), true);
        QCOMPARE(reader.isMountPoint(QStringLiteral("/")), true);
    }
    // The root through the mount point call, as statvfs gives it.
    for (int attempt = 0; attempt < 500; ++attempt) {
        const RootFigures before = rootFigures();
        const DiskReading disk = reader.fileSystem(QStringLiteral("/")).value();
        if (rootFigures() != before)
            continue;
        QVERIFY(disk.sizeBytes && disk.freeBytes && disk.availableBytes);
        QCOMPARE(*disk.sizeBytes, before.size);
        QCOMPARE(*disk.freeBytes, before.free);
        QCOMPARE(*disk.availableBytes, before.available);
        return;
    }
    QFAIL("the root file system changed under every reading");
}

void tst_LinuxSystemReader::monitorPublishesPlausibleFigures()
{
    Vantora monitor;
    monitor.startMonitoring();
    // The first pass gives the ticks that later ones are compared with. Waiting for it makes sure
    // that the work below falls between two passes and so into a measured load.
    QTRY_COMPARE_WITH_TIMEOUT(monitor.cpuHistory().size(), 1, 5000);
    spin(300); // inside the second pass's interval
    QTRY_VERIFY_WITH_TIMEOUT(monitor.cpuHistory().size() >= 2 &&
                                 monitor.memoryHistory().size() >= 2 &&
                                 monitor.diskHistory().size() >= 2,
                             5000);
    // Taken as soon as the histories have grown, to keep the time between the monitor's own
    // reading and this one short.
    const qint64 usedNow = usedMemoryNow();
    monitor.stopMonitoring();

    // Zero is ruled out here because the test itself kept a processor busy. The single cores below
    // may well be at 0, so their lower bound is included.
    QVERIFY2(monitor.cpuUsage() > 0.0 && monitor.cpuUsage() <= 100.0,
             qPrintable(QString::number(monitor.cpuUsage())));
    QCOMPARE(quint64(monitor.cpuCoreUsages().size()), sysconfValue(_SC_NPROCESSORS_ONLN));
    for (double core : monitor.cpuCoreUsages())
        QVERIFY2(core >= 0.0 && core <= 100.0, qPrintable(QString::number(core)));

    QCOMPARE(monitor.memoryTotal(), physicalMemory());
    QVERIFY(monitor.memoryUsed() > 0 && monitor.memoryFree() > 0);
    // Other processes move memory between the monitor's reading and ours.
    const qint64 slack = usedNow / 20 + qint64(monitor.memoryTotal() / 100);
    QVERIFY2(
        qAbs(qint64(monitor.memoryUsed()) - usedNow) <= slack,
        qPrintable(
            QStringLiteral("monitor %1, /proc/meminfo %2").arg(monitor.memoryUsed()).arg(usedNow)));

    // The size does not move as files are written, unlike the used and free figures, so it can be
    // compared exactly without a retry.
    QCOMPARE(monitor.diskTotal(), rootSize());
    QVERIFY(monitor.diskUsed() > 0 && monitor.diskFree() > 0);
    // Root's reserve is in neither.
    QVERIFY(monitor.diskUsed() + monitor.diskFree() <= monitor.diskTotal());
    const double share = monitor.diskHistory().last().value();
    QVERIFY2(share > 0.0 && share < 100.0, qPrintable(QString::number(share)));
}

// The monitor's passes need an event loop, so this test has a QCoreApplication, though no GUI. The
// waiting macros above keep that loop running.
QTEST_GUILESS_MAIN(tst_LinuxSystemReader)
#include "tst_linuxsystemreader.moc"
