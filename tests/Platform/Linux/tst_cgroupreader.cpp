// CgroupReader on hand-made trees under fixtures/groups: a systemd desktop
// with every controller (desktop/), and a hybrid set-up without systemd
// whose memory and blkio are bound to cgroup v1, with processes for the
// fallback (hybrid/). The cost tests read copies that they change between
// passes, on a fake clock.

#include "CgroupReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace std::chrono_literals;
using std::chrono::steady_clock;

class tst_CgroupReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEachGroupOnce_data();
    void readsEachGroupOnce();
    void readsTheFigures_data();
    void readsTheFigures();
    void leavesOutWhatV1Counts();
    void groupsProcessesInNoGroup();
    void readsOnlyTheWatchedBetweenFullPasses();
    void scansProcessesAtMostEveryTenSeconds();
    void saysWhyWithoutCgroup2();
};

namespace {

const QByteArray fixtures = VANTORA_FIXTURE_DIR "/groups/";
const steady_clock::time_point t0 = steady_clock::time_point(1000s);

QByteArray treeOf(const char* name)
{
    return fixtures + name;
}

CgroupReader readerOf(const QByteArray& tree, CgroupReader::Options options = {})
{
    return CgroupReader(tree + "/proc", {QString::fromUtf8(tree + "/share")}, tree, options);
}

// A copy of a fixture tree that a test may change.
bool copyTree(const QByteArray& from, const QString& to)
{
    const QString root = QString::fromUtf8(from);
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(root.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

const GroupReading* find(const GroupsReading& reading, QByteArrayView key)
{
    for (const GroupReading& group : reading.groups)
        if (group.key == key)
            return &group;
    return nullptr;
}

QByteArrayList keysOf(const GroupsReading& reading)
{
    QByteArrayList keys;
    for (const GroupReading& group : reading.groups)
        keys.append(group.key);
    return keys;
}

const QByteArray apps = "/user.slice/user-1000.slice/user@1000.service/app.slice/";

} // namespace

void tst_CgroupReader::readsEachGroupOnce_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QByteArrayList>("keys");

    // No slice, no user's service manager, nothing inside a group (a tab of
    // Firefox, the spinner's worker): each processor second counted once.
    QTest::newRow("desktop")
        << treeOf("desktop")
        << QByteArrayList{
               "/init.scope",
               "/machine.slice/machine-qemu\\x2d1\\x2dwin11.scope",
               "/system.slice/cups.service",
               "/system.slice/docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899"
               "aabbccddeeff00112233.scope",
               "/system.slice/systemd-fsck@dev-disk-by\\x2duuid-4a1c.service",
               "/user.slice/user-1000.slice/session-3.scope",
               apps + "app-gnome-firefox-2211.scope",
               apps + "app-gnome-org.example.text\\x2deditor-5120.scope",
               apps + "app-org.gnome.Terminal-4402.scope",
               apps + "app-org.kde.konsole@3f2ab91c.service",
               apps + "xdg-desktop-portal.service",
               "/user.slice/user-1000.slice/user@1000.service/init.scope",
           };
    QTest::newRow("hybrid") << treeOf("hybrid")
                            << QByteArrayList{"/vantora-check.slice/app-test-spinner-1.scope",
                                              "/vantora-check.slice/plain"};
}

void tst_CgroupReader::readsEachGroupOnce()
{
    QFETCH(QByteArray, tree);
    QFETCH(QByteArrayList, keys);

    CgroupReader reader = readerOf(tree);
    const auto reading = reader.read(t0);
    QVERIFY2(reading, qPrintable(reading.reason()));
    QVERIFY(reading->complete);
    QCOMPARE(keysOf(*reading), keys);
    for (const GroupReading& group : reading->groups)
        QCOMPARE(group.readAt, t0);
}

void tst_CgroupReader::readsTheFigures_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<GroupKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<quint64>("cpu");
    QTest::addColumn<quint64>("memory");
    QTest::addColumn<quint64>("read");
    QTest::addColumn<quint64>("written");
    QTest::addColumn<quint64>("ioStall");

    QTest::newRow("an app and its child cgroup, once")
        << apps + "app-gnome-firefox-2211.scope" << GroupKind::App << "Firefox"
        << "firefox" << quint64(6000000) << quint64(1073741824) << quint64(209715200)
        << quint64(52428800) << quint64(5600);
    QTest::newRow("a service on two disks")
        << QByteArray("/system.slice/cups.service") << GroupKind::Service << "cups"
        << "" << quint64(250000) << quint64(6291456) << quint64(1572864) << quint64(12288)
        << quint64(5600);
    QTest::newRow("a container")
        << QByteArray("/system.slice/docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899aabbccdd"
                      "eeff00112233.scope")
        << GroupKind::Container << "3f2a9c81d0e4"
        << "" << quint64(7700000) << quint64(268435456) << quint64(73400320) << quint64(10485760)
        << quint64(5600);
    QTest::newRow("init.scope, no I/O yet, never stalled")
        << QByteArray("/init.scope") << GroupKind::Other << "init.scope"
        << "" << quint64(51000) << quint64(9175040) << quint64(0) << quint64(0) << quint64(0);
}

void tst_CgroupReader::readsTheFigures()
{
    QFETCH(QByteArray, key);
    QFETCH(GroupKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(quint64, cpu);
    QFETCH(quint64, memory);
    QFETCH(quint64, read);
    QFETCH(quint64, written);
    QFETCH(quint64, ioStall);

    CgroupReader reader = readerOf(treeOf("desktop"));
    const auto reading = reader.read(t0);
    QVERIFY(reading);
    const GroupReading* group = find(*reading, key);
    QVERIFY(group);
    QCOMPARE(group->kind, kind);
    QCOMPARE(group->name, name);
    QCOMPARE(group->iconName, icon);
    QCOMPARE(group->cpuMicroseconds, cpu);
    QCOMPARE(group->memoryBytes, memory);
    QCOMPARE(group->readBytes, read);
    QCOMPARE(group->writtenBytes, written);
    QCOMPARE(group->ioStallMicroseconds, ioStall);
}

void tst_CgroupReader::leavesOutWhatV1Counts()
{
    CgroupReader reader = readerOf(treeOf("hybrid"));
    const auto reading = reader.read(t0);
    QVERIFY(reading);
    QCOMPARE(reader.mountPoint(), treeOf("hybrid") + "/sys/fs/cgroup/unified");
    const GroupReading* spinner = find(*reading, "/vantora-check.slice/app-test-spinner-1.scope");
    QVERIFY(spinner);
    QCOMPARE(spinner->kind, GroupKind::App);
    QCOMPARE(spinner->name, u"spinner"_qs);
    QCOMPARE(spinner->cpuMicroseconds, quint64(2000000));
    QCOMPARE(spinner->cpuStallMicroseconds, quint64(1500));
    for (const Reading<quint64>* figure :
         {&spinner->memoryBytes, &spinner->readBytes, &spinner->writtenBytes}) {
        QVERIFY(!figure->has_value());
        QVERIFY(figure->absent());
        QVERIFY2(figure->reason().contains(u"cgroup v1"), qPrintable(figure->reason()));
    }
}

void tst_CgroupReader::groupsProcessesInNoGroup()
{
    // The spinner's processes are in its scope, one of them in a child
    // cgroup, and are counted there; a process in a folder whose name only
    // starts like a group's is not; kernel threads are left out; a process
    // without a cgroup v2 line (cat) is in no group.
    CgroupReader reader = readerOf(treeOf("hybrid"));
    const auto reading = reader.read(t0, true);
    QVERIFY(reading);
    const QByteArrayList keys = keysOf(*reading);
    QCOMPARE(keys, (QByteArrayList{"/vantora-check.slice/app-test-spinner-1.scope",
                                   "/vantora-check.slice/plain", "exe:Web (Content)", "exe:bash",
                                   "exe:cat", "exe:init"}));
    const GroupReading* bash = find(*reading, "exe:bash");
    QCOMPARE(bash->kind, GroupKind::Process);
    QCOMPARE(bash->name, u"bash"_qs);
    const quint64 perTick = 1000000 / quint64(::sysconf(_SC_CLK_TCK));
    QCOMPARE(bash->cpuMicroseconds, (150 + 50 + 25 + 25) * perTick);
    QCOMPARE(bash->memoryBytes, (1024 + 900) * quint64(::sysconf(_SC_PAGESIZE)));
    QVERIFY(bash->readBytes.absent());
    QCOMPARE(bash->readAt, t0);
}

void tst_CgroupReader::readsOnlyTheWatchedBetweenFullPasses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyTree(treeOf("desktop"), dir.path()));
    const QString cgroups = dir.path() + u"/sys/fs/cgroup"_qs;
    const QString firefox =
        cgroups + QString::fromUtf8(apps) + u"app-gnome-firefox-2211.scope/cpu.stat"_qs;
    const QString cups = cgroups + u"/system.slice/cups.service/cpu.stat"_qs;
    const QString session = cgroups + u"/user.slice/user-1000.slice/session-3.scope/cpu.stat"_qs;
    const auto cpuOf = [](const Reading<GroupsReading>& reading, const QString& file) {
        const QByteArray key =
            file.sliced(file.indexOf(u"/sys/fs/cgroup/"_qs) + 14).chopped(9).toUtf8();
        const GroupReading* group = find(*reading, key);
        return group ? std::make_pair(group->cpuMicroseconds.value_or(0), group->readAt)
                     : std::make_pair(quint64(0), steady_clock::time_point());
    };
    using Figure = std::pair<quint64, steady_clock::time_point>;

    CgroupReader::Options options;
    options.watchedPerFigure = 1;
    CgroupReader reader(dir.path().toUtf8() + "/proc", {}, dir.path().toUtf8(), options);
    QVERIFY(reader.read(t0));

    // Nothing is busy yet: between full passes nothing but the slices is read.
    QVERIFY(write(firefox, "usage_usec 6300000\n"));
    QVERIFY(write(cups, "usage_usec 251000\n"));
    auto reading = reader.read(t0 + 1s);
    QVERIFY(reading);
    QVERIFY(!reading->complete);
    QCOMPARE(cpuOf(reading, firefox), Figure(6000000, t0));

    // The full pass reads everything; Firefox is now the busiest, so it is
    // read at each pass until the next, and cups is not.
    reading = reader.read(t0 + 10s);
    QVERIFY(reading->complete);
    QCOMPARE(cpuOf(reading, firefox), Figure(6300000, t0 + 10s));
    QCOMPARE(cpuOf(reading, cups), Figure(251000, t0 + 10s));
    QVERIFY(write(firefox, "usage_usec 6400000\n"));
    QVERIFY(write(cups, "usage_usec 252000\n"));
    reading = reader.read(t0 + 11s);
    QCOMPARE(cpuOf(reading, firefox), Figure(6400000, t0 + 11s));
    QCOMPARE(cpuOf(reading, cups), Figure(251000, t0 + 10s));

    // The session starts spinning: user.slice spends two processors that
    // Firefox does not explain, so that slice is listed again at once; the
    // other slices are not.
    QVERIFY(write(session, "usage_usec 2090000\n"));
    QVERIFY(write(cgroups + u"/user.slice/cpu.stat"_qs, "usage_usec 10000000\n"));
    reading = reader.read(t0 + 12s);
    QVERIFY(!reading->complete);
    QCOMPARE(cpuOf(reading, session), Figure(2090000, t0 + 12s));
    QCOMPARE(cpuOf(reading, cups), Figure(251000, t0 + 10s));

    // Groups made and ended are found at the next full pass.
    const QString docker =
        cgroups +
        u"/system.slice/docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899aabbccddeeff00112233.scope"_qs;
    QVERIFY(QDir(docker).removeRecursively());
    QVERIFY(write(cgroups + u"/system.slice/colord.service/cpu.stat"_qs, "usage_usec 5\n"));
    reading = reader.read(t0 + 13s);
    QVERIFY(find(*reading,
                 "/system.slice/"
                 "docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899aabbccddeeff00112233.scope"));
    QVERIFY(!find(*reading, "/system.slice/colord.service"));
    reading = reader.read(t0 + 20s);
    QVERIFY(!find(*reading,
                  "/system.slice/"
                  "docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899aabbccddeeff00112233.scope"));
    const GroupReading* colord = find(*reading, "/system.slice/colord.service");
    QVERIFY(colord);
    QCOMPARE(colord->cpuMicroseconds, quint64(5));
    QVERIFY(!colord->memoryBytes.has_value());
    QVERIFY(colord->memoryBytes.absent()); // no memory.current: not enabled for it

    // A file the kernel would not write gives a reason, not a figure.
    QVERIFY(write(cups, "usage_usec twelve\n"));
    reading = reader.read(t0 + 30s);
    const GroupReading* broken = find(*reading, "/system.slice/cups.service");
    QVERIFY(broken);
    QVERIFY(!broken->cpuMicroseconds.has_value());
    QVERIFY(!broken->cpuMicroseconds.absent());
    QVERIFY2(broken->cpuMicroseconds.reason().contains(u"cups.service/cpu.stat"),
             qPrintable(broken->cpuMicroseconds.reason()));
}

void tst_CgroupReader::scansProcessesAtMostEveryTenSeconds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyTree(treeOf("hybrid"), dir.path()));
    const QByteArray tree = dir.path().toUtf8();
    CgroupReader reader = readerOf(tree);
    const auto bashCpu = [](const Reading<GroupsReading>& reading) {
        const GroupReading* bash = find(*reading, "exe:bash");
        return bash ? bash->cpuMicroseconds.value_or(0) : 0;
    };
    const quint64 perTick = 1000000 / quint64(::sysconf(_SC_CLK_TCK));

    QCOMPARE(bashCpu(reader.read(t0, true)), 250 * perTick);
    QVERIFY(write(dir.path() + u"/proc/102/stat"_qs,
                  "102 (bash) S 1 102 102 0 -1 4194304 120 0 0 0 75 25 0 0 20 0 1 0 500 12345678 "
                  "900 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n"));
    QCOMPARE(bashCpu(reader.read(t0 + 9s, true)), 250 * perTick);
    // Off screen: no process groups at all.
    QCOMPARE(bashCpu(reader.read(t0 + 10s, false)), quint64(0));
    QCOMPARE(bashCpu(reader.read(t0 + 10s, true)), 300 * perTick);
    // A process that ends leaves its group's figure.
    QVERIFY(QDir(dir.path() + u"/proc/101"_qs).removeRecursively());
    QCOMPARE(bashCpu(reader.read(t0 + 20s, true)), 100 * perTick);
}

void tst_CgroupReader::saysWhyWithoutCgroup2()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyTree(treeOf("hybrid"), dir.path()));
    QVERIFY(write(dir.path() + u"/proc/self/mountinfo"_qs,
                  "1 0 254:1 / / rw,relatime - ext4 /dev/vda rw\n"
                  "40 1 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"));
    const QByteArray tree = dir.path().toUtf8();
    {
        CgroupReader reader = readerOf(tree);
        const auto reading = reader.read(t0);
        QVERIFY(!reading);
        QVERIFY(reading.absent());
        QCOMPARE(reading.reason(), u"No cgroup2 hierarchy is mounted"_qs);
    }
    {
        // Every process is in no group then, the spinner's too.
        CgroupReader reader = readerOf(tree);
        const auto reading = reader.read(t0, true);
        QVERIFY(reading);
        QCOMPARE(keysOf(*reading), (QByteArrayList{"exe:Web (Content)", "exe:bash", "exe:cat",
                                                   "exe:init", "exe:spinner"}));
    }
    {
        CgroupReader reader(tree + "/no-proc", {}, tree);
        const auto reading = reader.read(t0, true);
        QVERIFY(!reading);
        QVERIFY2(reading.reason().contains(u"No such file"), qPrintable(reading.reason()));
    }
}

QTEST_APPLESS_MAIN(tst_CgroupReader)
#include "tst_cgroupreader.moc"
