// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PowerSupplyParser on power supply uevents as the power_supply class
// writes them: the draw from power_now or current × voltage, the time left
// while (dis)charging, what a peripheral's battery is, and what is refused.

#include "PowerSupplyParser.h"

#include <QTest>

using Seconds = std::optional<qint64>;
using Watts = std::optional<double>;

// Feeds uevent texts to PowerSupplyParser::parse() and checks the answer in two table-driven
// tests. In the first, a row pairs a uevent with the name, draw, times and battery verdict
// expected of it; in the second, a row is a text for which parse() must give no value. Qt Test
// runs the slot ending in _data first and then its namesake once per row, so the two names of a
// pair have to change together. Figures go in as micro-units and come out as watts and seconds.
class tst_PowerSupplyParser : public QObject
{
    Q_OBJECT

private slots:
    void readsASupply_data();
    void readsASupply();
    void refusesWhatNamesNoSupply_data();
    void refusesWhatNamesNoSupply();
};

void tst_PowerSupplyParser::readsASupply_data()
{
    // A row streams its six values in this order and with these types, and QFETCH finds them again
    // by column name. An empty Watts() or Seconds() means that the parser must leave the figure
    // out, which is not the same as 0.
    QTest::addColumn<QByteArray>("uevent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Watts>("watts");
    QTest::addColumn<Seconds>("toEmpty");
    QTest::addColumn<Seconds>("toFull");
    QTest::addColumn<bool>("systemBattery");

    // 37.856 Wh at 9.782 W: 3.870 h.
    QTest::newRow("discharging, power_now and energy")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_POWER_NOW=9782000\n"
                      "POWER_SUPPLY_ENERGY_FULL=51340000\nPOWER_SUPPLY_ENERGY_NOW=37856000\n"
                      "POWER_SUPPLY_CAPACITY=73\n")
        << "BAT0" << Watts(9.782) << Seconds(13932) << Seconds() << true;
    // (4.012 - 1.805) Ah at 1.652 A: 1.336 h; 1.652 A × 12.437 V.
    QTest::newRow("charging, current and voltage only")
        << QByteArray("POWER_SUPPLY_NAME=BAT1\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_VOLTAGE_NOW=12437000\n"
                      "POWER_SUPPLY_CURRENT_NOW=1652000\nPOWER_SUPPLY_CHARGE_FULL=4012000\n"
                      "POWER_SUPPLY_CHARGE_NOW=1805000\n")
        << "BAT1" << Watts(1.652 * 12.437) << Seconds() << Seconds(4809) << true;
    // Some drivers give the current while discharging as negative.
    QTest::newRow("discharging, signed current and charge")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_VOLTAGE_NOW=11000000\n"
                      "POWER_SUPPLY_CURRENT_NOW=-2000000\nPOWER_SUPPLY_CHARGE_NOW=3000000\n")
        << "BAT0" << Watts(22.0) << Seconds(5400) << Seconds() << true;
    // 20 Wh at 10 W would be 2 h, or 7200 s. The 7000 s expected can come only from
    // TIME_TO_EMPTY_NOW, so the row fails if the division is preferred.
    QTest::newRow("the kernel's own time left wins")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_POWER_NOW=10000000\n"
                      "POWER_SUPPLY_ENERGY_NOW=20000000\nPOWER_SUPPLY_TIME_TO_EMPTY_NOW=7000\n")
        << "BAT0" << Watts(10.0) << Seconds(7000) << Seconds() << true;
    // The draw is a known 0 W here, not a missing one, while both times stay empty although an
    // energy figure is given.
    QTest::newRow("full: no time left")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Full\nPOWER_SUPPLY_POWER_NOW=0\n"
                      "POWER_SUPPLY_ENERGY_NOW=51340000\n")
        << "BAT0" << Watts(0.0) << Seconds() << Seconds() << true;
    // A draw of nothing gives no time rather than a division by zero.
    QTest::newRow("discharging at zero power")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_POWER_NOW=0\n"
                      "POWER_SUPPLY_ENERGY_NOW=51340000\n")
        << "BAT0" << Watts(0.0) << Seconds() << Seconds() << true;
    // SCOPE=Device sets this one apart from a laptop's battery, as the type is Battery in both.
    // CAPACITY alone gives neither a draw nor a time.
    QTest::newRow("a mouse's battery is no system battery")
        << QByteArray("POWER_SUPPLY_NAME=hidpp_battery_0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_SCOPE=Device\nPOWER_SUPPLY_STATUS=Discharging\n"
                      "POWER_SUPPLY_CAPACITY=55\n")
        << "hidpp_battery_0" << Watts() << Seconds() << Seconds() << false;
    // PRESENT=0 does not refuse the supply: it comes back with its name, but must not count as a
    // system battery.
    QTest::newRow("an empty battery bay")
        << QByteArray("POWER_SUPPLY_NAME=BAT1\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_PRESENT=0\n")
        << "BAT1" << Watts() << Seconds() << Seconds() << false;
    QTest::newRow("mains")
        << QByteArray("POWER_SUPPLY_NAME=AC\nPOWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n")
        << "AC" << Watts() << Seconds() << Seconds() << false;
    // Found by the fuzz target: a draw below zero.
    QTest::newRow("a negative voltage gives no draw")
        << QByteArray("POWER_SUPPLY_NAME=BAT1\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_VOLTAGE_NOW=-2437000\n"
                      "POWER_SUPPLY_CURRENT_NOW=1652000\nPOWER_SUPPLY_CHARGE_FULL=4012000\n"
                      "POWER_SUPPLY_CHARGE_NOW=1805000\n")
        << "BAT1" << Watts() << Seconds() << Seconds(4809) << true;
    // The -1 is passed over and the energy is used again: 20 Wh / 10 W = 2 h = 7200 s.
    QTest::newRow("a negative time of the kernel's is worked out instead")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_POWER_NOW=10000000\n"
                      "POWER_SUPPLY_ENERGY_NOW=20000000\nPOWER_SUPPLY_TIME_TO_EMPTY_NOW=-1\n")
        << "BAT0" << Watts(10.0) << Seconds(7200) << Seconds() << true;
    // An unreadable figure costs that figure alone: the supply is still returned, and without a
    // STATUS line it still counts as a system battery.
    QTest::newRow("a figure that is no number is left out")
        << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                      "POWER_SUPPLY_POWER_NOW=lots\n")
        << "BAT0" << Watts() << Seconds() << Seconds() << true;
}

void tst_PowerSupplyParser::readsASupply()
{
    QFETCH(QByteArray, uevent);
    QFETCH(QString, name);
    QFETCH(Watts, watts);
    QFETCH(Seconds, toEmpty);
    QFETCH(Seconds, toFull);
    QFETCH(bool, systemBattery);

    const auto supply = PowerSupplyParser::parse(uevent);
    QVERIFY(supply);
    QCOMPARE(supply->name, name);
    // Presence is compared apart from the number because QCOMPARE on two doubles allows for
    // rounding, while == on two optionals would be exact. 1.652 × 12.437 may differ in its last
    // bits from a product formed out of micro-units.
    QCOMPARE(supply->watts.has_value(), watts.has_value());
    if (watts)
        QCOMPARE(*supply->watts, *watts);
    // Whole seconds can be compared as optionals, empty against empty included. 37.856 / 9.782 ×
    // 3600 is about 13931.9, so the 13932 of the first row also shows that the parser rounds
    // rather than cuts off.
    QCOMPARE(supply->secondsToEmpty, toEmpty);
    QCOMPARE(supply->secondsToFull, toFull);
    QCOMPARE(supply->isSystemBattery(), systemBattery);
}

void tst_PowerSupplyParser::refusesWhatNamesNoSupply_data()
{
    QTest::addColumn<QByteArray>("uevent");
    // The name is whole, but the text stops inside the type's value with no newline after it; half
    // a value must not pass for a type.
    QTest::newRow("cut short") << QByteArray("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Batt");
    QTest::newRow("no name") << QByteArray("POWER_SUPPLY_TYPE=Battery\n");
    QTest::newRow("no type") << QByteArray("POWER_SUPPLY_NAME=BAT0\n");
    QTest::newRow("another class's uevent") << QByteArray("DRIVER=amdgpu\nPCI_CLASS=30000\n");
    QTest::newRow("empty") << QByteArray();
}

void tst_PowerSupplyParser::refusesWhatNamesNoSupply()
{
    QFETCH(QByteArray, uevent);
    QCOMPARE(PowerSupplyParser::parse(uevent).has_value(), false);
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(tst_PowerSupplyParser)
#include "tst_powersupplyparser.moc"
