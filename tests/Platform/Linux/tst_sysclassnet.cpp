// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// SysClassNet: which /sys/class/net link targets lead to a device, and the
// machine's own interfaces against what `ls -l /sys/class/net` shows.

#include "SysClassNet.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

// Checks how SysClassNet decides whether a network interface has a device behind it.
// targetHasDevice() works on the text of a link target alone, so its rows can show hardware this
// machine lacks; hasDevice() takes an interface name and looks at the running system, so its
// answers are compared with what Qt resolves for the same entries. It returns an optional: true
// for a device, false for a virtual interface, nullopt for a name it cannot answer for.
class tst_SysClassNet : public QObject
{
    Q_OBJECT

private slots:
    void tellsDevicesFromVirtualLinks_data();
    void tellsDevicesFromVirtualLinks();
    void answersForThisMachinesInterfaces();
    void knowsNothingOfNamesOutsideSysfs_data();
    void knowsNothingOfNamesOutsideSysfs();
};

void tst_SysClassNet::tellsDevicesFromVirtualLinks_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("device");

    // The component after "devices" decides: here it is pci0000:00, so the answer is true, while
    // "virtual" in that place gives false. How deep the rest goes, as in the USB row, does not
    // matter.
    QTest::newRow("virtio network card")
        << QByteArray("../../devices/pci0000:00/0000:00:03.0/virtio2/net/eth0") << true;
    QTest::newRow("Wi-Fi on PCI")
        << QByteArray("../../devices/pci0000:00/0000:00:1c.0/0000:02:00.0/net/wlp2s0") << true;
    QTest::newRow("on-chip Ethernet")
        << QByteArray("../../devices/platform/soc/fe300000.ethernet/net/end0") << true;
    QTest::newRow("USB tethering")
        << QByteArray("../../devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/net/usb0") << true;
    QTest::newRow("absolute path to a device")
        << QByteArray("/sys/devices/pci0000:00/0000:00:03.0/virtio2/net/eth0") << true;
    QTest::newRow("loopback") << QByteArray("../../devices/virtual/net/lo") << false;
    QTest::newRow("ifb") << QByteArray("../../devices/virtual/net/ifb0") << false;
    QTest::newRow("absolute path, virtual") << QByteArray("/sys/devices/virtual/net/br0") << false;
    // Nothing follows "devices" here, so there is no component to judge and the answer is false,
    // not true for want of "virtual".
    QTest::newRow("devices alone") << QByteArray("../../devices") << false;
    QTest::newRow("devices/virtual alone") << QByteArray("../../devices/virtual") << false;
    QTest::newRow("no devices directory") << QByteArray("../../virtual/net/br0") << false;
    QTest::newRow("a name that merely ends in devices")
        << QByteArray("../../mydevices/virtual/net/x") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_SysClassNet::tellsDevicesFromVirtualLinks()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, device);
    QCOMPARE(SysClassNet::targetHasDevice(target), device);
}

void tst_SysClassNet::answersForThisMachinesInterfaces()
{
    const QDir dir(QStringLiteral("/sys/class/net"));
    // The entries are symbolic links to directories, so the directory filter lists them and passes
    // over plain files such as bonding_masters, which are not interfaces.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        QSKIP("no /sys/class/net here");
    for (const QString& name : names) {
        // Following the link to its absolute path gives an expectation that does not depend on the
        // parsing under test.
        const QString resolved = QFileInfo(dir.filePath(name)).canonicalFilePath();
        const bool expected = !resolved.startsWith(QStringLiteral("/sys/devices/virtual/"));
        // The expected value is wrapped in an optional so that nullopt, meaning no answer, cannot
        // pass for false.
        QCOMPARE(SysClassNet::hasDevice(name), std::optional<bool>(expected));
    }
    // Loopback exists in every network namespace, so the virtual case is checked even where all
    // other interfaces are hardware.
    QCOMPARE(SysClassNet::hasDevice(QStringLiteral("lo")), std::optional<bool>(false));
}

void tst_SysClassNet::knowsNothingOfNamesOutsideSysfs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such interface") << QStringLiteral("vantora-none0");
    QTest::newRow("empty") << QString();
    QTest::newRow("the directory itself") << QStringLiteral(".");
    QTest::newRow("its parent") << QStringLiteral("..");
    // Seen from /sys/class/net this path does exist and leads to the real loopback entry, so it
    // has to be refused for its form; a lookup would succeed. The same goes for "." and "..".
    QTest::newRow("a path out of it") << QStringLiteral("../../devices/virtual/net/lo");
}

void tst_SysClassNet::knowsNothingOfNamesOutsideSysfs()
{
    QFETCH(QString, name);
    QCOMPARE(SysClassNet::hasDevice(name), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_SysClassNet)
#include "tst_sysclassnet.moc"
