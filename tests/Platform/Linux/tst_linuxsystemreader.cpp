// The Linux readings on the machine that runs the tests, checked against
// what the kernel says through other routes, and the real monitor on top of
// them for a couple of passes. These are the only tests that wait real
// seconds: the first load reading needs two passes, one second apart.

#include "FileSystemQuery.h"
#include "LinuxSystemReader.h"
#include "NetDevParser.h"
#include "ProcFile.h"
#include "Vantora.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray procText(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

    friend bool operator==(const RootFigures&, const RootFigures&) = default;
};

RootFigures rootFigures()
{
    struct statvfs fs = {};
    if (::statvfs("/", &fs) != 0)
        return {};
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
    void monitorPublishesPlausibleFigures();
};

void tst_LinuxSystemReader::processorTicksHaveOneEntryPerProcessor()
{
    const auto ticks = LinuxSystemReader().processorTicks();
    QVERIFY(ticks);

    const QRegularExpression processorLine(QStringLiteral("^cpu\\d+ "),
                                           QRegularExpression::MultilineOption);
    const QString stat = QString::fromLatin1(procText("/proc/stat"));
    // Every processor the system has, the offline ones marked.
    QCOMPARE(quint64(ticks->size()), sysconfValue(_SC_NPROCESSORS_CONF));
    const auto online = std::count_if(ticks->cbegin(), ticks->cend(),
                                      [](const ProcessorTicks& t) { return t.online; });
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
    QVERIFY((memory->freePages + memory->reclaimablePages) * memory->pageSize <=
            memory->physicalBytes);
}

void tst_LinuxSystemReader::rootFileSystemMatchesStatvfs()
{
    // Other programs write to the disk as the test runs: compare a reading
    // taken between two equal answers of statvfs.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const RootFigures before = rootFigures();
        const DiskReading disk = LinuxSystemReader().rootFileSystem();
        if (rootFigures() != before)
            continue;
        QVERIFY(!disk.error);
        QVERIFY(disk.sizeBytes && disk.freeBytes && disk.availableBytes);
        QVERIFY(before.size > 0);
        QCOMPARE(*disk.sizeBytes, before.size);
        QCOMPARE(*disk.freeBytes, before.free);
        QCOMPARE(*disk.availableBytes, before.available);
        QVERIFY(*disk.availableBytes <= *disk.freeBytes && *disk.freeBytes <= *disk.sizeBytes);
        return;
    }
    QFAIL("the root file system changed under every reading");
}

void tst_LinuxSystemReader::fileSystemQueryDescribesItsFailure()
{
    const DiskReading disk = FileSystemQuery::sizesOf("/no/such/directory/here");
    QCOMPARE(disk.error, QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(!disk.sizeBytes && !disk.freeBytes && !disk.availableBytes);
}

void tst_LinuxSystemReader::procFileReadsToTheEnd_data()
{
    QTest::addColumn<int>("size");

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
    for (int i = 0; i < size; ++i)
        content[i] = char('a' + i % 26);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(content), qint64(size));
    file.close();

    ProcFile::Text text;
    text.append("left over", 9);
    QVERIFY(ProcFile::read(QFile::encodeName(file.fileName()).constData(), text));
    QCOMPARE(QByteArray(text.constData(), text.size()), content);
}

void tst_LinuxSystemReader::procFileReportsAMissingFile()
{
    ProcFile::Text text;
    QVERIFY(!ProcFile::read("/proc/no-such-file", text));
    QVERIFY(text.isEmpty());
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
    file.flush();
    const QByteArray path = QFile::encodeName(file.fileName());
    const ProcFile procFile(path.constData());
    ProcFile::Text text;
    QVERIFY(procFile.read(text));
    QCOMPARE(QByteArray(text.constData(), text.size()), "cpu  1 2 3\ncpu0 1 2 3\n");

    QVERIFY(file.resize(0));
    file.seek(0);
    file.write("cpu  4 5 6\n");
    file.flush();
    QVERIFY(procFile.read(text));
    QCOMPARE(QByteArray(text.constData(), text.size()), "cpu  4 5 6\n");

    // The real files, twice through one object.
    const ProcFile stat("/proc/stat");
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
        const auto before = NetDevParser::parse(procText("/proc/net/dev"));
        const InterfaceCounters counters = reader.networkCounters();
        const auto after = NetDevParser::parse(procText("/proc/net/dev"));
        QVERIFY(before && after);
        QVERIFY(!counters.contains(QStringLiteral("lo")));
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
        const QString resolved = QFileInfo(sysfs.filePath(name)).canonicalFilePath();
        if (!resolved.startsWith(QStringLiteral("/sys/devices/virtual/")))
            expected << name;
    }
    QStringList physical;
    const InterfaceCounters counters = LinuxSystemReader().networkCounters();
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        if (it->physical)
            physical << it.key();
    physical.sort();
    expected.sort();
    QCOMPARE(physical, expected);
}

void tst_LinuxSystemReader::monitorPublishesPlausibleFigures()
{
    Vantora monitor;
    monitor.startMonitoring();
    QTRY_COMPARE_WITH_TIMEOUT(monitor.cpuHistory().size(), 1, 5000);
    spin(300); // inside the second pass's interval
    QTRY_VERIFY_WITH_TIMEOUT(monitor.cpuHistory().size() >= 2 &&
                                 monitor.memoryHistory().size() >= 2 &&
                                 monitor.diskHistory().size() >= 2,
                             5000);
    const qint64 usedNow = usedMemoryNow();
    monitor.stopMonitoring();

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

    QCOMPARE(monitor.diskTotal(), rootSize());
    QVERIFY(monitor.diskUsed() > 0 && monitor.diskFree() > 0);
    // Root's reserve is in neither.
    QVERIFY(monitor.diskUsed() + monitor.diskFree() <= monitor.diskTotal());
    const double share = monitor.diskHistory().last().value();
    QVERIFY2(share > 0.0 && share < 100.0, qPrintable(QString::number(share)));
}

QTEST_GUILESS_MAIN(tst_LinuxSystemReader)
#include "tst_linuxsystemreader.moc"
