// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CgroupReader on hand-made trees under fixtures/groups: a systemd desktop
// with every controller (desktop/), and a hybrid set-up without systemd
// whose memory and blkio are bound to cgroup v1, with processes for the
// fallback (hybrid/). The tests of what is read when change copies of them
// between passes, on a fake clock.

#include "CgroupReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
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
    void readsTheWatchedEveryPassTheOthersInTurn();
    void listsABusySliceAtOnce();
    void findsGroupsMadeAndEndedAtTheNextPass();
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

bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A copy of a fixture tree that a test may change.
bool copyTree(const QByteArray& from, const QString& to)
{
    const QString root = QString::fromUtf8(from);
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly) ||
            !write(to + file.mid(root.size()), source.readAll()))
            return false;
    }
    return true;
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

namespace {

// A copy of the desktop tree, with the reader of it.
struct DesktopCopy
{
    QTemporaryDir dir;
    QString cgroups;
    std::optional<CgroupReader> reader;

    explicit DesktopCopy(CgroupReader::Options options)
    {
        cgroups = dir.path() + u"/sys/fs/cgroup"_qs;
        if (dir.isValid() && copyTree(treeOf("desktop"), dir.path()))
            reader.emplace(dir.path().toUtf8() + "/proc", QStringList(), dir.path().toUtf8(),
                           options);
    }
    bool setCpu(const QByteArray& key, quint64 usage) const
    {
        return write(cgroups + QString::fromUtf8(key) + u"/cpu.stat"_qs,
                     "usage_usec " + QByteArray::number(usage) + '\n');
    }
};

const QByteArray firefox = apps + "app-gnome-firefox-2211.scope";
const QByteArray cups = "/system.slice/cups.service";
const QByteArray session = "/user.slice/user-1000.slice/session-3.scope";
const QByteArray docker =
    "/system.slice/docker-3f2a9c81d0e4b5a6c7d8e9f00112233445566778899aabbccddeeff00112233.scope";

} // namespace

void tst_CgroupReader::readsTheWatchedEveryPassTheOthersInTurn()
{
    CgroupReader::Options options;
    options.watchedPerFigure = 1;
    options.listEvery = 10s;
    options.turnEvery = 10s;
    DesktopCopy tree(options);
    QVERIFY(tree.reader);
    QVERIFY(tree.reader->read(t0));

    // Firefox spends half a processor, in a slice that stays quiet. Of the
    // groups not watched, about one in ten is read a pass, the longest
    // unread first, so each is read within ten seconds; once Firefox's turn
    // has shown it busy, it is read at every pass.
    quint64 usage = 6000000;
    QMap<QByteArray, QList<int>> readAtPass;
    for (int pass = 1; pass <= 20; ++pass) {
        QVERIFY(tree.setCpu(firefox, usage += 500000));
        const auto reading = tree.reader->read(t0 + pass * 1s);
        QVERIFY(reading);
        int others = 0;
        for (const GroupReading& group : reading->groups) {
            QVERIFY2(t0 + pass * 1s - group.readAt <= 10s, group.key.constData());
            if (group.readAt == t0 + pass * 1s) {
                readAtPass[group.key].append(pass);
                others += group.key != firefox;
            }
        }
        QVERIFY2(others <= (pass % 10 == 0 ? 3 : 2), qPrintable(QString::number(pass)));
        const QList<int>& firefoxReads = readAtPass[firefox];
        const bool firefoxRead = !firefoxReads.isEmpty() && firefoxReads.back() == pass;
        if (firefoxReads.size() >= 2)
            QVERIFY(firefoxRead);
        QCOMPARE(find(*reading, firefox)->cpuMicroseconds.value_or(0) == usage, firefoxRead);
    }
    QVERIFY(!readAtPass[firefox].isEmpty());
    QVERIFY(readAtPass[firefox].front() <= 10);
    QCOMPARE(readAtPass[firefox].size(), 20 - readAtPass[firefox].front() + 1);
    QCOMPARE(readAtPass.size(), 12);
}

void tst_CgroupReader::listsABusySliceAtOnce()
{
    // Listings and turns too far apart to matter here; the one group
    // watched is the virtual machine, for its memory.
    CgroupReader::Options options;
    options.listEvery = std::chrono::hours(1);
    options.turnEvery = std::chrono::hours(1);
    options.watchedPerFigure = 1;
    DesktopCopy tree(options);
    QVERIFY(tree.reader);
    QVERIFY(tree.reader->read(t0));
    QVERIFY(tree.reader->read(t0 + 1s));

    // The session starts spinning: user.slice spends two processors that no
    // watched group explains, so it is listed and read again at once; the
    // other slices are not.
    QVERIFY(tree.setCpu(session, 2090000));
    QVERIFY(tree.setCpu(cups, 260000));
    QVERIFY(tree.setCpu("/user.slice", 10000000));
    const auto reading = tree.reader->read(t0 + 2s);
    QVERIFY(reading);
    QVERIFY(!reading->complete);
    QCOMPARE(find(*reading, session)->cpuMicroseconds, quint64(2090000));
    QCOMPARE(find(*reading, session)->readAt, t0 + 2s);
    QCOMPARE(find(*reading, cups)->cpuMicroseconds, quint64(250000));
    QCOMPARE(find(*reading, cups)->readAt, t0);
}

void tst_CgroupReader::findsGroupsMadeAndEndedAtTheNextPass()
{
    // The folders that hold groups are watched: a group made or removed in
    // one is seen at the next pass, long before the next listing; a cgroup
    // made inside a group stays folded into it.
    CgroupReader::Options options;
    options.listEvery = std::chrono::hours(1);
    options.listEveryWatched = std::chrono::hours(1);
    options.turnEvery = std::chrono::hours(1);
    options.watchedPerFigure = 1;
    DesktopCopy tree(options);
    QVERIFY(tree.reader);
    QVERIFY(tree.reader->read(t0));

    QVERIFY(QDir(tree.cgroups + QString::fromUtf8(docker)).removeRecursively());
    QVERIFY(tree.setCpu("/system.slice/colord.service", 5));
    QVERIFY(tree.setCpu(apps + "app-gnome-org.gnome.Nautilus-7001.scope", 9));
    QVERIFY(tree.setCpu(firefox + "/tab-2", 1));
    // A file the kernel would not write gives a reason, not a figure.
    QVERIFY(
        write(tree.cgroups + u"/system.slice/broken.service/cpu.stat"_qs, "usage_usec twelve\n"));
    const auto reading = tree.reader->read(t0 + 1s);
    QVERIFY(reading);
    QVERIFY(!reading->complete);
    QVERIFY(!find(*reading, docker));
    const GroupReading* colord = find(*reading, "/system.slice/colord.service");
    QVERIFY(colord);
    QCOMPARE(colord->kind, GroupKind::Service);
    QCOMPARE(colord->cpuMicroseconds, quint64(5));
    QVERIFY(colord->memoryBytes.absent()); // no memory.current: not enabled for it
    const GroupReading* files = find(*reading, apps + "app-gnome-org.gnome.Nautilus-7001.scope");
    QVERIFY(files);
    QCOMPARE(files->readAt, t0 + 1s);
    QVERIFY(!find(*reading, firefox + "/tab-2"));
    const GroupReading* broken = find(*reading, "/system.slice/broken.service");
    QVERIFY(broken);
    QVERIFY(!broken->cpuMicroseconds.has_value());
    QVERIFY(!broken->cpuMicroseconds.absent());
    QVERIFY2(broken->cpuMicroseconds.reason().contains(u"broken.service/cpu.stat"),
             qPrintable(broken->cpuMicroseconds.reason()));
    // The groups of folders that did not change were not read again.
    QCOMPARE(find(*reading, cups)->readAt, t0);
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

    // A process that its launcher moves into a group after the scan that
    // first saw it is counted in the group from the next scan on.
    CgroupReader fresh = readerOf(tree);
    QCOMPARE(bashCpu(fresh.read(t0, true)), 100 * perTick);
    QVERIFY(write(dir.path() + u"/proc/102/cgroup"_qs,
                  "0::/vantora-check.slice/app-test-spinner-1.scope\n"));
    QCOMPARE(bashCpu(fresh.read(t0 + 10s, true)), quint64(0));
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
