// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The parsers of the groups' readings: cgroup v2 files (cpu.stat,
// memory.current, io.stat), mountinfo's cgroup hierarchies, desktop files,
// systemd's unit names and the process fallback's /proc/PID files.

#include "CgroupFileParser.h"
#include "CgroupMountParser.h"
#include "DesktopEntryParser.h"
#include "ProcessStatParser.h"
#include "UnitName.h"

#include <QTest>

using IoBytes = CgroupFileParser::IoBytes;
using Entry = DesktopEntryParser::Entry;
using Stat = ProcessStatParser::Stat;
using Number = std::optional<quint64>;

// Checks parsers that take the text of a file, or a unit's name, and return a value, with no file
// read. Each test has a data method of the same name ending in _data, and Qt Test runs the test
// once for each row of it. For the kernel's files the rows keep to one rule: text that is cut
// short or malformed gives an empty optional, never a partial or zero figure. Desktop files are
// read more leniently, and unit names that do not fit come back unchanged or as an empty list.
class tst_GroupParsers : public QObject
{
    Q_OBJECT

private slots:
    void cpuStat_data();
    void cpuStat();
    void memoryCurrent_data();
    void memoryCurrent();
    void ioStat_data();
    void ioStat();
    void mounts_data();
    void mounts();
    void desktopEntry_data();
    void desktopEntry();
    void unescapesUnitNames_data();
    void unescapesUnitNames();
    void appIds_data();
    void appIds();
    void processStat_data();
    void processStat();
    void unifiedPath_data();
    void unifiedPath();
};

void tst_GroupParsers::cpuStat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Number>("expected");

    // The expected figure is the usage_usec line; the other lines are passed over.
    QTest::newRow("a group's cpu.stat")
        << QByteArray("usage_usec 2000000\nuser_usec 1500000\nsystem_usec 500000\n"
                      "nr_periods 0\nnr_throttled 0\nthrottled_usec 0\n")
        << Number(2000000);
    // The line is found by its key, not its place, and the largest 64-bit value is still a valid
    // figure.
    QTest::newRow("usage not first, core_sched line after")
        << QByteArray(
               "user_usec 1\nusage_usec 18446744073709551615\ncore_sched.force_idle_usec 0\n")
        << Number(18446744073709551615ull);
    // The digits could be the start of a longer number, so a missing newline makes the figure
    // unusable.
    QTest::newRow("cut before the newline") << QByteArray("usage_usec 2000000") << Number();
    QTest::newRow("no usage line") << QByteArray("user_usec 5\nsystem_usec 6\n") << Number();
    // The key has to match as a whole; a prefix match would give 5 here.
    QTest::newRow("a key that starts with usage_usec")
        << QByteArray("usage_usec_x 5\n") << Number();
    // The digits before the letter must not be taken as 12.
    QTest::newRow("usage not a number") << QByteArray("usage_usec 12a\n") << Number();
    QTest::newRow("usage empty") << QByteArray("usage_usec \n") << Number();
    // One more than the largest 64-bit value: refused instead of wrapping round to 0.
    QTest::newRow("usage beyond 64 bits")
        << QByteArray("usage_usec 18446744073709551616\n") << Number();
    QTest::newRow("empty") << QByteArray() << Number();
}

void tst_GroupParsers::cpuStat()
{
    QFETCH(QByteArray, text);
    QFETCH(Number, expected);
    // Comparing the optionals keeps a figure of 0 apart from no figure at all.
    QCOMPARE(CgroupFileParser::cpuUsageMicroseconds(text), expected);
}

void tst_GroupParsers::memoryCurrent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Number>("expected");

    QTest::newRow("bytes") << QByteArray("1073741824\n") << Number(1073741824);
    // Zero is a real reading and must not turn into an empty result.
    QTest::newRow("zero") << QByteArray("0\n") << Number(0);
    QTest::newRow("cut before the newline") << QByteArray("1073741824") << Number();
    QTest::newRow("max is a limit, not a figure") << QByteArray("max\n") << Number();
    // The file holds a single value, so a second line makes the text invalid and neither number is
    // taken.
    QTest::newRow("two lines") << QByteArray("1\n2\n") << Number();
    QTest::newRow("empty line") << QByteArray("\n") << Number();
}

void tst_GroupParsers::memoryCurrent()
{
    QFETCH(QByteArray, text);
    QFETCH(Number, expected);
    QCOMPARE(CgroupFileParser::memoryCurrent(text), expected);
}

void tst_GroupParsers::ioStat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<IoBytes>>("expected");

    // IoBytes is filled by position: bytes read first, then bytes written.
    const auto bytes = [](quint64 read, quint64 written) {
        return std::optional<IoBytes>(IoBytes{read, written});
    };
    // Read: 1048576 + 524288 = 1572864. Written: 4096 + 8192 = 12288.
    QTest::newRow("two devices summed")
        << QByteArray("8:0 rbytes=1048576 wbytes=4096 rios=40 wios=1 dbytes=0 dios=0\n"
                      "259:0 rbytes=524288 wbytes=8192 rios=12 wios=2 dbytes=0 dios=0\n")
        << bytes(1572864, 12288);
    // Empty text is a valid reading of zero here, while an empty cpu.stat or memory.current gives
    // none.
    QTest::newRow("no I/O yet: no lines") << QByteArray() << bytes(0, 0);
    // Figures are picked by key, so their order may change and unknown keys such as cost.usage do
    // no harm.
    QTest::newRow("keys in another order, one more key")
        << QByteArray("253:1 wios=3 wbytes=30 rios=2 rbytes=20 dbytes=0 dios=0 cost.usage=5\n")
        << bytes(20, 30);
    // Both byte figures are complete, yet the line is not, so the text is refused.
    QTest::newRow("cut before the newline")
        << QByteArray("8:0 rbytes=1 wbytes=2 rios=1 wios=1 dbytes=0 dios=0")
        << std::optional<IoBytes>();
    QTest::newRow("no wbytes") << QByteArray("8:0 rbytes=1 rios=1 wios=1 dbytes=0 dios=0\n")
                               << std::optional<IoBytes>();
    // Neither the first nor the last of two equal keys is preferred; the text is refused.
    QTest::newRow("rbytes twice") << QByteArray("8:0 rbytes=1 rbytes=2 wbytes=2\n")
                                  << std::optional<IoBytes>();
    // The first field must be a device number, and here it is already a figure.
    QTest::newRow("no device") << QByteArray("rbytes=1 wbytes=2 rios=1 wios=1\n")
                               << std::optional<IoBytes>();
    QTest::newRow("device not MAJ:MIN")
        << QByteArray("sda rbytes=1 wbytes=2\n") << std::optional<IoBytes>();
    QTest::newRow("a figure not a number")
        << QByteArray("8:0 rbytes=1x wbytes=2\n") << std::optional<IoBytes>();
    // Each line is valid alone, but 18446744073709551615 + 1 does not fit. The sum is refused as a
    // whole, though the written bytes would still add up.
    QTest::newRow("sum beyond 64 bits") << QByteArray("8:0 rbytes=18446744073709551615 wbytes=0\n"
                                                      "8:16 rbytes=1 wbytes=0\n")
                                        << std::optional<IoBytes>();
}

void tst_GroupParsers::ioStat()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<IoBytes>, expected);
    QCOMPARE(CgroupFileParser::ioBytes(text), expected);
}

void tst_GroupParsers::mounts_data()
{
    QTest::addColumn<QByteArray>("text");
    // Where valid is false, the two columns after it are not looked at.
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("unified");
    QTest::addColumn<QStringList>("v1");

    QTest::newRow("cgroup2 alone")
        << QByteArray("22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                      "29 24 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 "
                      "rw,nsdelegate\n")
        << true << QByteArray("/sys/fs/cgroup") << QStringList();
    // The controllers come from the options after the source: cpu,cpuacct gives two entries,
    // name=systemd stays whole, and rw is left out. The tmpfs mount above them adds nothing.
    QTest::newRow("hybrid: v1 controllers beside the unified hierarchy")
        << QByteArray("36 1 0:32 / /sys/fs/cgroup rw - tmpfs tmpfs rw,mode=755\n"
                      "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
                      "43 36 0:39 / /sys/fs/cgroup/blkio rw,relatime - cgroup cgroup rw,blkio\n"
                      "44 36 0:40 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
                      "45 36 0:41 / /sys/fs/cgroup/systemd rw - cgroup cgroup rw,name=systemd\n"
                      "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n")
        << true << QByteArray("/sys/fs/cgroup/unified")
        << QStringList{"blkio", "cpu", "cpuacct", "memory", "name=systemd"};
    // Having no cgroup2 mount is a valid result with an empty unified path, not a failure.
    QTest::newRow("v1 only") << QByteArray("40 36 0:36 / /cg/memory rw - cgroup cgroup rw,memory\n")
                             << true << QByteArray() << QStringList{"memory"};
    // mountinfo writes a blank as the octal escape \040, which has to be decoded before the path
    // can be opened.
    QTest::newRow("a mount point with a space, mounted twice: the first")
        << QByteArray("50 1 0:50 / /run/my\\040cgroup rw - cgroup2 cgroup2 rw\n"
                      "51 1 0:50 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n")
        << true << QByteArray("/run/my cgroup") << QStringList();
    // Any number of optional fields may stand before the dash, so the type is found by the dash
    // and not by a fixed position. The source, none here, does not matter.
    QTest::newRow("optional fields before the dash")
        << QByteArray("29 24 0:26 / /sys/fs/cgroup rw shared:4 master:1 - cgroup2 none rw\n")
        << true << QByteArray("/sys/fs/cgroup") << QStringList();
    // One incomplete line makes the whole table invalid, since further mounts might have followed.
    QTest::newRow("cut before the newline")
        << QByteArray("29 24 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw") << false
        << QByteArray() << QStringList();
    QTest::newRow("no dash") << QByteArray("29 24 0:26 / /sys/fs/cgroup rw cgroup2 cgroup2 rw\n")
                             << false << QByteArray() << QStringList();
    // Type and source are there, but a v1 mount's controllers would stand in the missing options.
    QTest::newRow("no super options after the source")
        << QByteArray("29 24 0:26 / /sys/fs/cgroup rw - cgroup cgroup\n") << false << QByteArray()
        << QStringList();
    QTest::newRow("nothing after the dash")
        << QByteArray("29 24 0:26 / /sys/fs/cgroup rw - cgroup2\n") << false << QByteArray()
        << QStringList();
}

void tst_GroupParsers::mounts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, unified);
    QFETCH(QStringList, v1);

    const auto mounts = CgroupMountParser::mounts(text);
    QCOMPARE(mounts.has_value(), valid);
    // An expected failure ends here, as an empty optional must not be dereferenced below.
    if (!mounts)
        return;
    QCOMPARE(mounts->unified, unified);
    QStringList controllers;
    for (const QByteArray& c : mounts->v1Controllers)
        controllers.append(QString::fromLatin1(c));
    // Sorting makes the check independent of the order the parser gives, so the v1 column has to
    // be written in sorted order.
    controllers.sort();
    QCOMPARE(controllers, v1);
}

void tst_GroupParsers::desktopEntry_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<Entry>>("expected");

    const auto entry = [](const QString& name, const QString& icon) {
        return std::optional<Entry>(Entry{name, icon});
    };
    // Name[de] is a different key from Name, and the action's Name and Icon must not replace those
    // of the main group.
    QTest::newRow("name and icon, a localized name and an action's name after")
        << QByteArray("[Desktop Entry]\nName[de]=Firefox-Browser\nName=Firefox\nIcon=firefox\n\n"
                      "[Desktop Action new-window]\nName=New Window\nIcon=window-new\n")
        << entry("Firefox", "firefox");
    // Blanks and tabs around key and value are dropped, and the Name of the earlier group is not
    // used.
    QTest::newRow("blanks around =, comments, a group before")
        << QByteArray("# made by hand\n[X-Other]\nName=Not this\n[Desktop Entry]\n"
                      "  Name = Terminal  \nIcon\t=\torg.gnome.Terminal\n")
        << entry("Terminal", "org.gnome.Terminal");
    // In the file, \s stands for a blank and a doubled backslash for one. Without an Icon line the
    // entry is still valid, with an empty icon.
    QTest::newRow("escapes and UTF-8")
        << QByteArray("[Desktop Entry]\nName=Caf\xc3\xa9\\sNotes\\\\1\n")
        << entry(u"Café Notes\\1"_qs, "");
    // A missing last newline is accepted here, unlike in the kernel's files.
    QTest::newRow("no final newline")
        << QByteArray("[Desktop Entry]\nName=Files") << entry("Files", "");
    // The carriage return must go too, or it would end up in the name and the icon.
    QTest::newRow("CRLF lines") << QByteArray("[Desktop Entry]\r\nName=Files\r\nIcon=folder\r\n")
                                << entry("Files", "folder");
    QTest::newRow("no Desktop Entry group")
        << QByteArray("[Desktop Action new]\nName=New\n") << std::optional<Entry>();
    QTest::newRow("no name") << QByteArray("[Desktop Entry]\nIcon=firefox\n")
                             << std::optional<Entry>();
    // An empty name counts as none, so the caller does not get an entry with nothing to show.
    QTest::newRow("empty name") << QByteArray("[Desktop Entry]\nName=\n") << std::optional<Entry>();
    // The byte e9 is é in Latin-1 but is not valid UTF-8 on its own, so the entry is refused and
    // not shown garbled.
    QTest::newRow("not UTF-8") << QByteArray("[Desktop Entry]\nName=Caf\xe9\n")
                               << std::optional<Entry>();
    QTest::newRow("a second Desktop Entry group is not read")
        << QByteArray("[Desktop Entry]\nName=First\n[Desktop Entry]\nName=Second\n")
        << entry("First", "");
}

void tst_GroupParsers::desktopEntry()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<Entry>, expected);
    QCOMPARE(DesktopEntryParser::entry(text), expected);
}

void tst_GroupParsers::unescapesUnitNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");

    // Plain dashes, the @ and the suffix stay as they are; just the escape changes.
    QTest::newRow("dashes") << QByteArray("systemd-fsck@dev-disk-by\\x2duuid-4a1c.service")
                            << u"systemd-fsck@dev-disk-by-uuid-4a1c.service"_qs;
    // An escape takes exactly two hex digits. The b and c that follow are hex digits too and must
    // stay letters.
    QTest::newRow("upper-case hex, a space") << QByteArray("a\\x2Db\\x20c") << u"a-b c"_qs;
    // The two bytes make one character, so all escapes have to be undone before the text is
    // decoded as UTF-8.
    QTest::newRow("UTF-8 bytes") << QByteArray("caf\\xc3\\xa9") << u"café"_qs;
    // One digit, no hex digits, and a lone backslash at the end: each is copied through unchanged.
    QTest::newRow("not an escape stays") << QByteArray("a\\x2 b\\xzz\\") << u"a\\x2 b\\xzz\\"_qs;
    // The name ends where the second digit should be, which must not be read past.
    QTest::newRow("cut escape at the end") << QByteArray("a\\x2") << u"a\\x2"_qs;
}

void tst_GroupParsers::unescapesUnitNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    QCOMPARE(UnitName::unescaped(name), expected);
}

void tst_GroupParsers::appIds_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QStringList>("expected");

    // The name alone cannot tell whether gnome is a launcher or part of the ID. Both readings are
    // returned, the one without the launcher first, and the number at the end is dropped.
    QTest::newRow("scope with launcher")
        << QByteArray("app-gnome-firefox-2211.scope") << QStringList{"firefox", "gnome-firefox"};
    // With one part left after the number is dropped, there is no launcher to remove and a single
    // ID comes back.
    QTest::newRow("scope without launcher")
        << QByteArray("app-org.gnome.Terminal-4402.scope") << QStringList{"org.gnome.Terminal"};
    QTest::newRow("escaped dashes in the ID")
        << QByteArray("app-gnome-org.example.text\\x2deditor-5120.scope")
        << QStringList{"org.example.text-editor", "gnome-org.example.text-editor"};
    // At most the first part is taken for a launcher, so google-chrome stays together and chrome
    // alone is not offered.
    QTest::newRow("a launcher that left the ID's dashes unescaped")
        << QByteArray("app-gnome-google-chrome-31.scope")
        << QStringList{"google-chrome", "gnome-google-chrome"};
    QTest::newRow("service with a random instance")
        << QByteArray("app-org.kde.konsole@3f2ab91c.service") << QStringList{"org.kde.konsole"};
    // A service has no random part after a dash, so the last part is kept, where a scope would
    // lose it.
    QTest::newRow("service with launcher, no instance")
        << QByteArray("app-flatpak-org.example.Notes.service")
        << QStringList{"org.example.Notes", "flatpak-org.example.Notes"};
    // The random part of a scope need not be a decimal number.
    QTest::newRow("scope with a UUID for its random part")
        << QByteArray("app-kde-org.kde.dolphin-9c1f0e2ab34d4e5f8a9b0c1d2e3f4a5b.scope")
        << QStringList{"org.kde.dolphin", "kde-org.kde.dolphin"};
    QTest::newRow("the check script's spinner")
        << QByteArray("app-test-spinner-1.scope") << QStringList{"spinner", "test-spinner"};
    QTest::newRow("not an app: slice") << QByteArray("app-gnome.slice") << QStringList();
    // The prefix includes its dash, so apps- does not pass for it.
    QTest::newRow("not an app: no app- prefix") << QByteArray("apps-x-1.scope") << QStringList();
    QTest::newRow("not an app: nothing after app-") << QByteArray("app-.scope") << QStringList();
    // Between the two dashes the ID would be empty, so no reading is offered, not even gnome.
    QTest::newRow("not an app: an empty part")
        << QByteArray("app-gnome--12.scope") << QStringList();
}

void tst_GroupParsers::appIds()
{
    QFETCH(QByteArray, unit);
    QFETCH(QStringList, expected);
    QCOMPARE(UnitName::appIds(unit), expected);
}

void tst_GroupParsers::processStat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<Stat>>("expected");

    const auto stat = [](const char* name, quint64 ticks, quint64 pages, bool kernel) {
        return std::optional<Stat>(Stat{name, ticks, pages, kernel});
    };
    // The fields after stime, shared by most rows. The 300 is rss in pages, the third value of
    // each expected Stat.
    const QByteArray tail = " 0 0 20 0 1 0 500 12345678 300 18446744073709551615 1 1 0 0 0 0 0 0 "
                            "0 0 0 0 17 3 0 0 0 0 0\n";
    // User and system time are added: 150 + 50 = 200 ticks.
    QTest::newRow("a shell") << "101 (bash) S 1 101 101 0 -1 4194304 120 0 0 0 150 50" + tail
                             << stat("bash", 200, 300, false);
    // The name runs from the first opening to the last closing parenthesis. Splitting at blanks
    // would shift every field after it. Ticks: 7 + 3 = 10.
    QTest::newRow("a name with blanks and parentheses")
        << "105 (Web (Content)) R 1 105 105 0 -1 4194304 120 0 0 0 7 3" + tail
        << stat("Web (Content)", 10, 300, false);
    // The flags field, 2129984, includes the kernel's PF_KTHREAD bit (2097152); the shell's
    // 4194304 does not.
    QTest::newRow("a kernel thread")
        << "2 (kthreadd) S 0 0 0 0 -1 2129984 0 0 0 0 0 5" + tail << stat("kthreadd", 5, 300, true);
    // Ends in a newline and has its ticks, but stops one field before rss, so no partial Stat is
    // given.
    QTest::newRow("cut before rss")
        << QByteArray("101 (bash) S 1 101 101 0 -1 4194304 120 0 0 0 150 50 0 0 20 0 1 0 500 "
                      "12345678\n")
        << std::optional<Stat>();
    // Every field is there and just the newline is chopped off, which is enough to refuse the
    // text.
    QTest::newRow("cut before the newline")
        << "101 (bash) S 1 101 101 0 -1 4194304 120 0 0 0 150 50" + tail.chopped(1)
        << std::optional<Stat>();
    QTest::newRow("utime not a number")
        << "101 (bash) S 1 101 101 0 -1 4194304 120 0 0 0 1x0 50" + tail << std::optional<Stat>();
    QTest::newRow("no parentheses") << QByteArray("101 bash S 1\n") << std::optional<Stat>();
    // With the newline read as a blank this would be a complete line, so the extra line break
    // itself must be noticed.
    QTest::newRow("two lines") << "101 (bash) S 1 101 101 0 -1 4194304 120 0 0 0 150 50\n" + tail
                               << std::optional<Stat>();
}

void tst_GroupParsers::processStat()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<Stat>, expected);
    QCOMPARE(ProcessStatParser::stat(text), expected);
}

void tst_GroupParsers::unifiedPath_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<QByteArray>>("expected");

    // The v2 line is the one that starts with 0::, wherever it stands; the v1 lines and their
    // paths are ignored.
    QTest::newRow("hybrid, v2 line last")
        << QByteArray("9:name=systemd:/\n4:memory:/user/1000\n0::/user.slice/session-3.scope\n")
        << std::optional<QByteArray>("/user.slice/session-3.scope");
    // The root is a real path and differs from having no v2 line.
    QTest::newRow("the root") << QByteArray("0::/\n") << std::optional<QByteArray>("/");
    QTest::newRow("v1 only") << QByteArray("9:name=systemd:/\n4:memory:/\n")
                             << std::optional<QByteArray>();
    // A cut path can still look like a valid one, here the parent slice, and would put the process
    // in the wrong group.
    QTest::newRow("cut before the newline")
        << QByteArray("0::/user.slice") << std::optional<QByteArray>();
    QTest::newRow("empty") << QByteArray() << std::optional<QByteArray>();
}

void tst_GroupParsers::unifiedPath()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<QByteArray>, expected);
    QCOMPARE(ProcessStatParser::unifiedPath(text), expected);
}

// Runs the tests without an application object, since plain parsing needs no event loop. The moc
// file is included below because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_GroupParsers)
#include "tst_groupparsers.moc"
