// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keeper against what it finds at the file's path and around it: links
// it must not write through, things that are not files, a disk that fills
// up or a size limit, another host's file, a file it may not read, a save
// dated ahead of the clock or at the ends of 64 bits, and the modes that
// keep the file its user's.

#include "FakeClock.h"
#include "HistoryFile.h"
#include "HistoryKeeper.h"
#include "MonitorRig.h"
#include "OutputCapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <limits>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const MachineIdentity here{"0f3a6c1e-2b7d-4e59-9a10-5c8e7d6b4a21", QStringLiteral("desk")};
const SeriesKey memoryKey{SeriesGroup::Memory, {}};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

mode_t modeOf(const QString& path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

int countOf(const QByteArray& text, const char* what)
{
    return static_cast<int>(text.count(what));
}

// The names in a folder, hidden ones too.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A monitor that ran for a few seconds at 40 % memory use.
struct RunningRig : MonitorRig
{
    bool run(int seconds)
    {
        reader->setMemory(MemoryReading{100, 60, 0, 1});
        if (!start())
            return false;
        for (int s = 1; s < seconds; ++s)
            if (!tick())
                return false;
        return true;
    }
};

// Drops the file-permission overrides from this thread's effective
// capabilities until it goes, so that root, too, is refused a file of mode
// 0000.
class WithoutOverrides
{
public:
    WithoutOverrides()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~WithoutOverrides()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutOverrides(const WithoutOverrides&) = delete;
    WithoutOverrides& operator=(const WithoutOverrides&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

} // namespace

class tst_HistoryKeeper : public QObject
{
    Q_OBJECT

private slots:
    void neverWritesThroughWhatIsAtThePath_data();
    void neverWritesThroughWhatIsAtThePath();
    void aFailedWriteKeepsTheOldFile_data();
    void aFailedWriteKeepsTheOldFile();
    void leftoversOfKilledSavesAreRemoved();
    void anotherHostsHistoryIsSetAside();
    void anUnreadableFileIsReplaced();
    void savesForItsUserAlone();
    void placesSavesByTheWallClock_data();
    void placesSavesByTheWallClock();
};

void tst_HistoryKeeper::neverWritesThroughWhatIsAtThePath_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a link to a file") << "link to file" << true;
    QTest::newRow("a link to a FIFO") << "link to fifo" << true;
    QTest::newRow("a link to a device node") << "link to device" << true;
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a device node") << "device" << false;
}

void tst_HistoryKeeper::neverWritesThroughWhatIsAtThePath()
{
    QFETCH(QString, what);
    QFETCH(bool, replaced);
    // Whatever stands at the path, the start goes on (a FIFO opened to
    // read would wait for a writer), a link is replaced by the file and its
    // target left as it was, and nothing that is not a file is replaced.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    const QString target = dir.filePath(QStringLiteral("target"));
    const QByteArray pathName = QFile::encodeName(path), targetName = QFile::encodeName(target);
    const bool device = what.endsWith(QLatin1String("device"));
    if (device && ::geteuid() != 0)
        QSKIP("making a device node takes root");
    const char* made = what.endsWith(QLatin1String("file")) ? "file" : device ? "device" : "fifo";
    const QByteArray node = what.startsWith(QLatin1String("link")) ? targetName : pathName;
    if (qstrcmp(made, "file") == 0)
        QVERIFY(writeFile(target, "someone else's file"));
    else if (qstrcmp(made, "fifo") == 0)
        QCOMPARE(::mkfifo(node.constData(), 0600), 0);
    else
        QCOMPARE(::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    if (node == targetName)
        QCOMPARE(::symlink(targetName.constData(), pathName.constData()), 0);
    const mode_t nodeKind = modeOf(QFile::decodeName(node)) & S_IFMT;

    OutputCapture err(stderr);
    RunningRig rig;
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
    QVERIFY(rig.run(3));
    QCOMPARE(keeper.save(), replaced);
    QCOMPARE(keeper.save(), replaced);
    const QByteArray said = err.text();
    if (replaced) {
        QVERIFY(S_ISREG(modeOf(path)));
        QVERIFY(HistoryFile::decode(readAll(path)).contents);
        QCOMPARE(modeOf(target) & S_IFMT, nodeKind);
        if (qstrcmp(made, "file") == 0)
            QCOMPARE(readAll(target), QByteArray("someone else's file"));
        QCOMPARE(countOf(said, "a link, which is not followed"), 1);
    } else {
        QCOMPARE(modeOf(path) & S_IFMT, nodeKind);
        QCOMPARE(countOf(said, "not a regular file"), 2); // as read, and at the first save
    }
}

void tst_HistoryKeeper::aFailedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("a file size limit") << false;
    QTest::newRow("a full file system") << true;
}

void tst_HistoryKeeper::aFailedWriteKeepsTheOldFile()
{
    QFETCH(bool, fullDisk);
    // A good file is saved; then the history grows past what may be
    // written. The save fails, says so once, leaves the good file and no
    // half-written one beside it; once there is room again, it saves.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkpath(folder));
    struct Unmount
    {
        QByteArray at;
        ~Unmount()
        {
            if (!at.isEmpty())
                ::umount2(at.constData(), MNT_DETACH);
        }
    } unmount;
    if (fullDisk) {
        const QByteArray at = QFile::encodeName(folder);
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            QSKIP("mounting a small tmpfs takes root");
        unmount.at = at;
    }
    const QString path = folder + QStringLiteral("/history");
    OutputCapture err(stderr);
    RunningRig rig;
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
    QVERIFY(rig.run(3));
    QVERIFY(keeper.save());
    const QByteArray good = readAll(path);
    QVERIFY(HistoryFile::decode(good).contents);

    // 160 processors from here on: a file larger than the limit, yet small
    // enough that a buffered write takes it whole and fails only as it is
    // flushed.
    rig.reader->setProcessorTicks(std::vector<ProcessorTicks>(160, ProcessorTicks{1, 1, 1, 1}));
    QVERIFY(rig.tick());
    rig.reader->setProcessorTicks(std::vector<ProcessorTicks>(160, ProcessorTicks{2, 1, 2, 1}));
    QVERIFY(rig.tick());
    const qint64 limit = 8192;
    const qint64 size = HistoryFile::encode(rig.monitor->spans(), {}).size();
    QVERIFY2(size > limit && size < 16384, qPrintable(QString::number(size)));

    const QString filler = folder + QStringLiteral("/filler");
    struct rlimit before
    {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fullDisk) {
        // Everything but what the good file takes.
        QFile f(filler);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) {
        }
    } else {
        struct rlimit small = before;
        small.rlim_cur = limit;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const bool first = keeper.save();
    const bool second = keeper.save();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!first);
    QVERIFY(!second);
    QCOMPARE(readAll(path), good);
    QStringList left = entries(folder);
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("history")});
    const QByteArray said = err.text();
    QCOMPARE(countOf(said, "cannot write"), 1);
    QVERIFY2(said.contains(fullDisk ? "No space left on device" : "File too large"),
             said.constData());

    QFile::remove(filler);
    QVERIFY(keeper.save());
    const HistoryFile::Reading now = HistoryFile::decode(readAll(path));
    QVERIFY(now.contents);
    QVERIFY(now.contents->series.size() > 160);
}

void tst_HistoryKeeper::leftoversOfKilledSavesAreRemoved()
{
    // A save killed before its rename leaves its new file; the next save
    // removes it once it is older than any save takes, and leaves a newer
    // one (another instance's, being written) and other files alone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    const QString old = dir.filePath(QStringLiteral(".history.k1ll3d"));
    const QString fresh = dir.filePath(QStringLiteral(".history.wr1t1ng"));
    const QString other = dir.filePath(QStringLiteral(".other.k1ll3d"));
    for (const QString& f : {old, fresh, other})
        QVERIFY(writeFile(f, "half"));
    const QDateTime twoMinutesAgo = QDateTime::currentDateTime().addSecs(-120);
    for (const QString& f : {old, other}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(twoMinutesAgo, QFileDevice::FileModificationTime));
    }
    RunningRig rig;
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
    QVERIFY(rig.run(2));
    QVERIFY(keeper.save());
    QVERIFY(!QFile::exists(old));
    QVERIFY(QFile::exists(fresh));
    QVERIFY(QFile::exists(other));
}

void tst_HistoryKeeper::anotherHostsHistoryIsSetAside()
{
    // The machine was renamed (same boot): the file of the old name is
    // neither shown nor written over, but kept under that name and said.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    {
        RunningRig rig;
        HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
        QVERIFY(rig.run(20));
        QVERIFY(keeper.save());
    }
    const QByteArray desk = readAll(path);
    OutputCapture err(stderr);
    RunningRig rig;
    rig.clock->pass(5min);
    const MachineIdentity renamed{here.bootId, QStringLiteral("lab/7")};
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, renamed);
    QVERIFY(rig.run(2));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(readAll(path + QStringLiteral(".desk")), desk);
    QVERIFY(err.text().contains("history of the host \"desk\""));
    QVERIFY(err.text().contains(".desk"));
    const QList<SpanBucket> minutes = rig.monitor->spans().window(memoryKey, 1);
    QCOMPARE(std::count_if(minutes.cbegin(), minutes.cend(),
                           [](const SpanBucket& b) { return !b.empty(); }),
             1);
    QVERIFY(keeper.save());
    const HistoryFile::Reading mine = HistoryFile::decode(readAll(path));
    QVERIFY(mine.contents);
    QCOMPARE(mine.contents->header.hostName, renamed.hostName);

    // Back under the old name: the new name's file goes aside (its name
    // made safe for a file name), the old one aside stays.
    HistoryKeeper back(rig.monitor.get(), rig.clock, path, here);
    QCOMPARE(readAll(path + QStringLiteral(".desk")), desk);
    QVERIFY(QFile::exists(path + QStringLiteral(".lab_7")));
}

void tst_HistoryKeeper::anUnreadableFileIsReplaced()
{
    // It says so, and the next save replaces it as it says.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    QVERIFY(writeFile(path, "kept once"));
    QVERIFY(QFile::setPermissions(path, {}));
    WithoutOverrides unprivileged;
    if (QFile(path).open(QIODevice::ReadOnly))
        QSKIP("this user reads files of mode 0000");
    OutputCapture err(stderr);
    RunningRig rig;
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
    QVERIFY(rig.run(2));
    QVERIFY(err.text().contains("it is replaced at the next save"));
    QVERIFY(keeper.save());
    QVERIFY(HistoryFile::decode(readAll(path)).contents);
}

void tst_HistoryKeeper::savesForItsUserAlone()
{
    // The file holds the host name, boot id, interface and mount names and
    // three hours of rates: 0600 in a folder of 0700, whatever the umask,
    // a folder made before that was open to others narrowed too.
    const mode_t umask = ::umask(022);
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("state/Vantora/history"));
    const QString older = dir.filePath(QStringLiteral("older/history"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("older"))));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("older")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                      QFile::ExeGroup));
    QVERIFY(writeFile(older, "from before"));
    QVERIFY(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                             QFile::ReadGroup));
    RunningRig rig;
    QVERIFY(rig.run(2));
    for (const QString& path : {fresh, older}) {
        HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
        QVERIFY(keeper.save());
        QCOMPARE(modeOf(path) & 07777, mode_t(0600));
        QCOMPARE(modeOf(QFileInfo(path).absolutePath()) & 07777, mode_t(0700));
    }
    ::umask(umask);
}

void tst_HistoryKeeper::placesSavesByTheWallClock_data()
{
    QTest::addColumn<qint64>("wallMs");
    QTest::addColumn<qint64>("steadyNs");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("said");
    // Relative to the wall clock now; the ends of 64 bits as they are.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    QTest::newRow("ten minutes ago") << qint64(-600000) << qint64(0) << true << QByteArray();
    QTest::newRow("an hour ahead")
        << qint64(3600000) << qint64(0) << false << QByteArray("saved 3600 s ahead");
    QTest::newRow("at the lowest time") << lowest << qint64(0) << false << QByteArray();
    QTest::newRow("at the highest time") << highest << qint64(0) << false << QByteArray("ahead");
    QTest::newRow("a monotonic time at the end")
        << qint64(-600000) << highest << false << QByteArray();
    QTest::newRow("a monotonic time at the start")
        << qint64(-600000) << lowest << false << QByteArray();
}

void tst_HistoryKeeper::placesSavesByTheWallClock()
{
    QFETCH(qint64, wallMs);
    QFETCH(qint64, steadyNs);
    QFETCH(bool, shown);
    QFETCH(QByteArray, said);
    // A save from an earlier boot: a minute of 40 % memory use, saved at
    // the given wall and monotonic times (the sample's own times moved
    // with the monotonic one, where it is not at an end).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    RunningRig before;
    QVERIFY(before.run(60));
    // The wall clock of the boot after, which starts where the one before
    // did.
    const qint64 nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(FakeClock().now().time_since_epoch())
            .count();
    const qint64 savedSteady = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   before.clock->steadyNow().time_since_epoch())
                                   .count();
    const bool atAnEnd = wallMs == std::numeric_limits<qint64>::min() ||
                         wallMs == std::numeric_limits<qint64>::max();
    const HistoryFile::Header header{"earlier-boot", here.hostName,
                                     steadyNs == 0 ? savedSteady : steadyNs,
                                     atAnEnd ? wallMs : nowMs + wallMs};
    QVERIFY(writeFile(path, HistoryFile::encode(before.monitor->spans(), header)));

    OutputCapture err(stderr);
    RunningRig after;
    HistoryKeeper keeper(after.monitor.get(), after.clock, path, here);
    after.reader->setMemory(MemoryReading{100, 90, 0, 1});
    QVERIFY(after.start());
    const QList<SpanBucket> minutes = after.monitor->spans().window(memoryKey, 1);
    const auto held = std::count_if(minutes.cbegin(), minutes.cend(),
                                    [](const SpanBucket& b) { return !b.empty(); });
    QCOMPARE(held > 1, shown);
    if (said.isEmpty())
        QVERIFY2(!err.text().contains("Vantora history"), err.text().constData());
    else
        QVERIFY2(err.text().contains(said), err.text().constData());
}

QTEST_GUILESS_MAIN(tst_HistoryKeeper)
#include "tst_historykeeper.moc"
