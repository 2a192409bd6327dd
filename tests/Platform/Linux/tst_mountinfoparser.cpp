// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MountInfoParser on captured and hand-made /proc/self/mountinfo text:
// which mounts it lists as data file systems, and what it refuses.

#include "Fixture.h"
#include "MountInfoParser.h"

#include <QTest>

namespace {

// One mountinfo line with made-up ids and options.
QByteArray mount(const QByteArray& device, const QByteArray& point, const QByteArray& type)
{
    return "30 1 " + device + " / " + point + " rw,relatime shared:1 - " + type + " src rw\n";
}

} // namespace

class tst_MountInfoParser : public QObject
{
    Q_OBJECT

private slots:
    void listsDataFileSystems_data();
    void listsDataFileSystems();
    void refusesMalformedText_data();
    void refusesMalformedText();
};

void tst_MountInfoParser::listsDataFileSystems_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("this machine: one disk among pseudo file systems")
        << Fixture::read("mountinfo-captured") << QStringList{"/"};
    // Left out: pseudo file systems, snaps, the container's overlay, gvfs
    // and the document portal, /var/www (a bind mount of the root's
    // device), /home/.snapshots (the same btrfs as /home) and /mnt/backup
    // (hidden under a tmpfs mounted later).
    QTest::newRow("a desktop with snaps, docker, btrfs, a USB disk, NFS and sshfs")
        << Fixture::read("mountinfo-desktop")
        << QStringList{"/",
                       "/boot/efi",
                       "/home",
                       "/mnt/nas",
                       "/mnt/remote",
                       "/run/media/ann/My Passport",
                       "/var/lib/docker"};
    QTest::newRow("a container's overlay at the root")
        << mount("0:50", "/", "overlay") + mount("0:51", "/proc", "proc") +
               mount("254:1", "/data", "ext4")
        << QStringList{"/", "/data"};
    QTest::newRow("a device at its shortest mount point, whatever the order")
        << mount("8:1", "/srv/data/archive", "ext4") + mount("8:1", "/srv/b", "ext4") +
               mount("8:1", "/srv/a", "ext4")
        << QStringList{"/srv/a"};
    QTest::newRow("octal escapes in mount points")
        << mount("8:1", "/mnt/tab\\011and\\040space\\134", "ext4") +
               mount("8:2", "/mnt/not\\09escape", "ext4")
        << QStringList{"/mnt/not\\09escape", "/mnt/tab\tand space\\"};
    QTest::newRow("no optional fields")
        << QByteArray("30 1 8:1 / /data rw - xfs /dev/sda1 rw\n") << QStringList{"/data"};
    QTest::newRow("many optional fields")
        << QByteArray("30 1 8:1 / /data rw shared:4 master:1 propagate_from:2 - xfs /dev/sda1 "
                      "rw\n")
        << QStringList{"/data"};
    QTest::newRow("UTF-8 mount point")
        << mount("8:1", "/media/Пётр/Фото", "vfat") << QStringList{"/media/Пётр/Фото"};
    QTest::newRow("a mount point that is not UTF-8 is left out")
        << mount("8:1", "/mnt/caf\xe9", "ext4") + mount("8:2", "/mnt/caf\xe8", "ext4")
        << QStringList{};
    QTest::newRow("nothing mounted that holds data")
        << mount("0:5", "/proc", "proc") + mount("0:6", "/tmp", "tmpfs") << QStringList{};
}

void tst_MountInfoParser::listsDataFileSystems()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);

    QVERIFY(!text.isNull()); // a fixture that failed to load
    QCOMPARE(MountInfoParser::dataFileSystems(text), std::optional<QStringList>(expected));
}

void tst_MountInfoParser::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");

    const QByteArray good = mount("8:1", "/", "ext4");
    QTest::newRow("cut mid-line") << good + "31 1 8:2 / /data rw - ext4";
    QTest::newRow("no dash") << good + "31 1 8:2 / /data rw shared:1 ext4 /dev/sda2 rw\n";
    QTest::newRow("nothing after the dash") << good + "31 1 8:2 / /data rw -\n";
    QTest::newRow("too few fields") << QByteArray("31 1 8:2 /\n");
    QTest::newRow("empty") << QByteArray("");
}

void tst_MountInfoParser::refusesMalformedText()
{
    QFETCH(QByteArray, text);
    QCOMPARE(MountInfoParser::dataFileSystems(text), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_MountInfoParser)
#include "tst_mountinfoparser.moc"
