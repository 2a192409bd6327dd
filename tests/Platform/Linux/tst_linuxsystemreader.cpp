// The Linux readings on the machine that runs the tests, checked against
// what the kernel says through other routes, and the real monitor on top of
// them for a couple of passes. These are the only tests that wait real
// seconds: the first load reading needs two passes, one second apart.

#include "FileSystemQuery.h"
#include "LinuxSystemReader.h"
#include "ProcFile.h"
#include "Vantora.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>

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

quint64 rootSize()
{
    struct statvfs fs = {};
    if (::statvfs("/", &fs) != 0)
        return 0;
    return static_cast<quint64>(fs.f_blocks) * fs.f_frsize;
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
    void processorTicksHaveOneEntryPerOnlineProcessor();
    void memoryMatchesThePhysicalPages();
    void rootFileSystemMatchesStatvfs();
    void fileSystemQueryDescribesItsFailure();
    void procFileReadsToTheEnd_data();
    void procFileReadsToTheEnd();
    void procFileReportsAMissingFile();
    void procFileKeptOpenReadsTheFileAnew();
    void networkCountersListEveryInterfaceButLoopback();
    void monitorPublishesPlausibleFigures();
};

void tst_LinuxSystemReader::processorTicksHaveOneEntryPerOnlineProcessor()
{
    const auto ticks = LinuxSystemReader().processorTicks();
    QVERIFY(ticks);

    const QRegularExpression processorLine(QStringLiteral("^cpu\\d+ "),
                                           QRegularExpression::MultilineOption);
    const QString stat = QString::fromLatin1(procText("/proc/stat"));
    QCOMPARE(qsizetype(ticks->size()), stat.count(processorLine));
    QCOMPARE(quint64(ticks->size()), sysconfValue(_SC_NPROCESSORS_ONLN));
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
    const DiskReading disk = LinuxSystemReader().rootFileSystem();
    QVERIFY(!disk.error);
    QVERIFY(disk.sizeBytes && disk.freeBytes);
    QCOMPARE(*disk.sizeBytes, rootSize());
    QVERIFY(*disk.freeBytes <= *disk.sizeBytes);
}

void tst_LinuxSystemReader::fileSystemQueryDescribesItsFailure()
{
    const DiskReading disk = FileSystemQuery::sizesOf("/no/such/directory/here");
    QCOMPARE(disk.error, QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(!disk.sizeBytes && !disk.freeBytes);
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

void tst_LinuxSystemReader::networkCountersListEveryInterfaceButLoopback()
{
    // /proc/net/dev: two header lines, then "  name: counters..." per link.
    QSet<QString> expected;
    const QList<QByteArray> lines = procText("/proc/net/dev").split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            expected.insert(QString::fromUtf8(lines[i].left(colon).trimmed()));
    }
    expected.remove(QStringLiteral("lo"));

    const InterfaceCounters counters = LinuxSystemReader().networkCounters();
    QVERIFY(!counters.contains(QStringLiteral("lo")));
    const QList<QString> keys = counters.keys();
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()), expected);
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
    QVERIFY(monitor.diskUsed() + monitor.diskFree() == monitor.diskTotal());
}

QTEST_GUILESS_MAIN(tst_LinuxSystemReader)
#include "tst_linuxsystemreader.moc"
