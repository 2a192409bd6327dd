// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PowerSupplyReader on the hand-written tree (a battery with power_now, one
// with only current and voltage, mains), on a desktop with mains only and on
// a machine with no supply.

#include "HeatTree.h"
#include "PowerSupplyReader.h"

#include <QTemporaryDir>
#include <QTest>

// Runs PowerSupplyReader on directory trees that stand in for /sys, one kept with the tests and
// others written into temporary directories. A read() ends in one of three ways, and the tests
// tell them apart: a list of supplies, a failure with a reason, or absent. On a list they also
// check the two questions asked of the whole, battery() and mainsOnly(). When a tree changes under
// an existing reader, rescan() comes before the next read().
class tst_PowerSupplyReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTreesSupplies();
    void saysMainsOnly_data();
    void saysMainsOnly();
    void failsWithTheReason();
};

void tst_PowerSupplyReader::readsTheTreesSupplies()
{
    PowerSupplyReader reader(HeatTree::source() + "/sys");
    const auto power = reader.read();
    QVERIFY2(power, qPrintable(power.reason()));
    QCOMPARE(power->supplies.size(), 3u);
    // The places are fixed as AC, BAT0, BAT1, the order of their names. The size is checked first
    // because indexing past the end would be undefined.
    const PowerSupply& ac = power->supplies[0];
    const PowerSupply& bat0 = power->supplies[1];
    const PowerSupply& bat1 = power->supplies[2];
    QCOMPARE(ac.name, "AC");
    QCOMPARE(ac.online, true);
    QCOMPARE(bat0.name, "BAT0");
    QCOMPARE(bat0.status, "Discharging");
    QCOMPARE(bat0.capacityPercent, 73);
    QCOMPARE(bat0.powerMicrowatts, 9782000);
    QCOMPARE(bat0.energyNowMicrowattHours, 37856000);
    QCOMPARE(bat0.energyFullMicrowattHours, 51340000);
    QCOMPARE(bat0.secondsToEmpty, 13932);
    QCOMPARE(bat1.name, "BAT1");
    // BAT1 gives no power_now, and the raw field has to stay empty. The product of current and
    // voltage appears in watts alone.
    QCOMPARE(bat1.powerMicrowatts, std::nullopt);
    QCOMPARE(bat1.currentMicroamps, 1652000);
    QCOMPARE(bat1.voltageMicrovolts, 12437000);
    QCOMPARE(*bat1.watts, 1.652 * 12.437);
    QCOMPARE(bat1.secondsToFull, 4809);
    // Two addresses are compared: battery() points into supplies, and with two system batteries it
    // must pick the first.
    QCOMPARE(power->battery(), &bat0);
    QVERIFY(!power->mainsOnly());
}

void tst_PowerSupplyReader::saysMainsOnly_data()
{
    QTest::addColumn<QStringList>("uevents");
    QTest::addColumn<bool>("mainsOnly");
    QTest::addColumn<QString>("battery");

    const QString ac = "POWER_SUPPLY_NAME=AC\nPOWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n";
    const QString mouse = "POWER_SUPPLY_NAME=hidpp_battery_0\nPOWER_SUPPLY_TYPE=Battery\n"
                          "POWER_SUPPLY_SCOPE=Device\nPOWER_SUPPLY_CAPACITY=55\n";
    const QString bat = "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                        "POWER_SUPPLY_STATUS=Full\nPOWER_SUPPLY_CAPACITY=100\n";
    QTest::newRow("a desktop") << QStringList{ac} << true << QString();
    QTest::newRow("a desktop with a wireless mouse") << QStringList{ac, mouse} << true << QString();
    QTest::newRow("a laptop on mains") << QStringList{ac, bat} << false << "BAT0";
    // No battery is not enough for mainsOnly(): a supply of type Mains has to be there as well.
    QTest::newRow("a UPS alone is no mains")
        << QStringList{"POWER_SUPPLY_NAME=ups\nPOWER_SUPPLY_TYPE=UPS\n"} << false << QString();
}

void tst_PowerSupplyReader::saysMainsOnly()
{
    QFETCH(QStringList, uevents);
    QFETCH(bool, mainsOnly);
    QFETCH(QString, battery);

    QTemporaryDir dir;
    for (int i = 0; i < uevents.size(); ++i) {
        // The directories are called 0, 1 and so on, so the BAT0 expected from battery() can come
        // only from the uevent's text.
        const QString supply = dir.path() + "/class/power_supply/" + QString::number(i);
        QVERIFY(QDir().mkpath(supply));
        QVERIFY(HeatTree::write(supply + "/uevent", uevents[i].toUtf8()));
    }
    PowerSupplyReader reader(dir.path());
    const auto power = reader.read();
    QVERIFY(power);
    QCOMPARE(power->mainsOnly(), mainsOnly);
    // battery() is null when no system battery is found, which the table writes as a null QString.
    QCOMPARE(power->battery() ? power->battery()->name : QString(), battery);
}

void tst_PowerSupplyReader::failsWithTheReason()
{
    QTemporaryDir dir;
    const QString supply = dir.path() + "/class/power_supply/BAT0";
    QVERIFY(QDir().mkpath(supply));
    QVERIFY(HeatTree::write(supply + "/uevent", "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYP"));
    PowerSupplyReader reader(dir.path());
    auto power = reader.read();
    // A supply that is there but unreadable is a failure, not absence, so the same reader can
    // still succeed later, as it does below.
    QVERIFY(!power && !power.absent());
    // Only the end is compared, since the reason starts with the temporary directory's path.
    QVERIFY(power.reason().endsWith("BAT0/uevent: no supply named"));

    // Unplugged: none at the next look.
    QVERIFY(QDir(supply).removeRecursively());
    reader.rescan();
    power = reader.read();
    // With its one supply gone this reader gives an empty list, a success, whereas a reader that
    // found the class empty from the start says absent.
    QVERIFY(power);
    QCOMPARE(power->supplies.size(), 0u);

    // This machine: an empty class, absent for good.
    QTemporaryDir none;
    QVERIFY(QDir().mkpath(none.path() + "/class/power_supply"));
    PowerSupplyReader nothing(none.path(), 1);
    QVERIFY(nothing.read().absent());
    QVERIFY(QDir().mkpath(none.path() + "/class/power_supply/AC"));
    QVERIFY(HeatTree::write(none.path() + "/class/power_supply/AC/uevent",
                            "POWER_SUPPLY_NAME=AC\nPOWER_SUPPLY_TYPE=Mains\n"));
    // AC is in place by now and its text names a supply, yet neither rescan() nor the new
    // directory undoes the absence.
    nothing.rescan();
    QVERIFY(nothing.read().absent());
}

QTEST_APPLESS_MAIN(tst_PowerSupplyReader)
#include "tst_powersupplyreader.moc"
