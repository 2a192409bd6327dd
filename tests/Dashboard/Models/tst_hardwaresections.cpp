// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The temperatures, power, GPU and clock sections as their view model holds
// them, on a monitor with fake hardware: their lines, the sensor chosen and
// kept in the settings, the tooltips' lists, and which boxes the page makes.

#include "FakeHardware.h"
#include "FrequencySection.h"
#include "GpuSection.h"
#include "HardwarePresence.h"
#include "HeatSection.h"
#include "MonitorRig.h"
#include "MonitorViewModel.h"
#include "PowerSection.h"
#include "SectionOf.h"
#include "TestSettings.h"

#include <QTest>

#include <cmath>

namespace {

// The ll suffix makes the whole product 64-bit; 8 * GiB below is 8589934592, which a 32-bit int
// could not hold.
constexpr qint64 GiB = 1024ll * 1024 * 1024;

// Builds a sensor whose key is chip, a fixed device path and label joined by "|", so ("k10temp",
// "Tctl") gets "k10temp|/devices/x|Tctl". The tests choose sensors by that literal key, so a
// change to its shape here must be made in them too.
TemperatureSensor sensor(const char* chip, const char* label, qint64 millidegrees,
                         std::optional<qint64> critical = std::nullopt)
{
    TemperatureSensor s;
    s.chip = QString::fromLatin1(chip);
    s.label = QString::fromLatin1(label);
    s.key = s.chip + "|/devices/x|" + s.label;
    // The figure goes through the same check as a real reading: -128000 is turned down, and the
    // sensor stays in the list as "Not available".
    s.millidegrees = TemperatureSensor::checked(millidegrees);
    s.criticalMillidegrees = critical;
    return s;
}

// Three cases in one reading: the hottest sensor has no critical limit, a cooler one has a limit
// of 95 °C, and the last has a figure that cannot be true. The fans pair a good speed with a bad
// one in the same way.
HeatReading someHeat()
{
    FanSensor fan;
    fan.chip = QStringLiteral("it8688");
    fan.label = QStringLiteral("fan1");
    fan.rpm = 1250;
    FanSensor loose = fan;
    loose.label = QStringLiteral("fan4");
    // 65535 does not pass the check, so fan4 is listed without a speed.
    loose.rpm = FanSensor::checked(65535);
    return {{sensor("k10temp", "Tctl", 68500), sensor("k10temp", "Tccd1", 61400, 95000),
             sensor("it8688", "temp3", -128000)},
            {fan, loose}};
}

// The order of the members matters: m is built from hardware, and view, declared last, is
// destroyed first, while the monitor it points to is still there.
struct Rig
{
    std::shared_ptr<FakeHardware> hardware = std::make_shared<FakeHardware>();
    MonitorRig m{hardware};
    MonitorViewModel view;
    Rig()
    {
        // A first reading of memory, after which the figures stand.
        hardware->setMemory(MemoryReading{1000, 100, 0, 1});
        // The monitor is not started here, so that a test can set its readings, and make a choice,
        // before the first pass.
        view.setMonitor(m.monitor.get());
    }
};

} // namespace

class tst_HardwareSections : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it makes the application object, so no settings are opened outside
    // the test folder.
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    // Runs before each data row as well, so a sensor chosen in one row is not still chosen in the
    // next.
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void temperatures_data();
    void temperatures();
    void theChosenSensorIsKept();
    void power_data();
    void power();
    void gpu();
    void frequency();
    void onlyThePresentHardwareHasABox();
};

void tst_HardwareSections::temperatures_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("values");
    // Tctl, hotter, is passed over for the die's own Tccd1.
    QTest::newRow("hottest") << QString() << "k10temp Tccd1: 61.4 °C  33.6 °C to critical"
                             << QList<double>{61.4};
    // Tctl has no critical limit, so its line ends after the temperature.
    QTest::newRow("one chosen") << "k10temp|/devices/x|Tctl"
                                << "k10temp Tctl: 68.5 °C" << QList<double>{68.5};
    // A reading that was turned down adds no point to the graph, not even a zero.
    QTest::newRow("one that cannot be true") << "it8688|/devices/x|temp3"
                                             << "it8688 temp3: Not available" << QList<double>();
}

void tst_HardwareSections::temperatures()
{
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QFETCH(QList<double>, values);
    Rig r;
    r.hardware->heat->reading = someHeat();
    auto* heat = sectionOf<HeatSection>(r.view);
    // The choice is made before the first pass, when no sensor has been read yet; it must hold
    // once the sensors come.
    if (!chosen.isEmpty())
        heat->choice()->choose(chosen);
    QVERIFY(r.m.start());
    QCOMPARE(heat->text(), text);
    QCOMPARE(heat->values(), values);
    // The menu lists the sensors by name, chosen by key.
    QCOMPARE(heat->choice()->entryTexts(),
             QStringList({"k10temp Tctl", "k10temp Tccd1", "it8688 temp3"}));
    QCOMPARE(heat->choice()->entryNames().first(), "k10temp|/devices/x|Tctl");
    // The tooltip lists every sensor and fan whatever the choice, in the order of the reading,
    // with a limit only where there is one.
    QCOMPARE(heat->detailText(), "k10temp Tctl: 68.5 °C\n"
                                 "k10temp Tccd1: 61.4 °C (critical 95.0 °C)\n"
                                 "it8688 temp3: Not available\n"
                                 "it8688 fan1: 1250 RPM\n"
                                 "it8688 fan4: Not available");
    // No reason is given even in the row whose chosen sensor has no figure, since the hardware
    // itself was read.
    QCOMPARE(heat->reasonText(), QString());
}

void tst_HardwareSections::theChosenSensorIsKept()
{
    {
        // The inner block ends this rig before the next one is made, so only the settings can
        // carry the choice over.
        Rig r;
        r.hardware->heat->reading = someHeat();
        QVERIFY(r.m.start());
        sectionOf<HeatSection>(r.view)->choice()->choose(QStringLiteral("k10temp|/devices/x|Tctl"));
    }
    // Another run: the same sensor, named in the menu's button.
    Rig r;
    r.hardware->heat->reading = someHeat();
    // Nothing is chosen on this section, so Tctl in its text can only come from the settings.
    auto* heat = sectionOf<HeatSection>(r.view);
    QVERIFY(r.m.start());
    QCOMPARE(heat->text(), "k10temp Tctl: 68.5 °C");
    QCOMPARE(heat->choice()->summary(), "k10temp Tctl");
    // Gone from the reading (a look found it no more): the hottest is
    // shown, and the button says the chosen one is gone.
    r.hardware->heat->reading = HeatReading{{sensor("k10temp", "Tccd1", 61400, 95000)}, {}};
    QVERIFY(r.m.tick());
    QCOMPARE(heat->text(), "k10temp Tccd1: 61.4 °C  33.6 °C to critical");
    QCOMPARE(heat->choice()->summary(), "k10temp Tctl (gone)");
    // The text stays as it was, since the default picks the same sensor; only the button changes.
    heat->choice()->chooseDefault();
    QCOMPARE(heat->choice()->summary(), "Hottest");
    QCOMPARE(heat->text(), "k10temp Tccd1: 61.4 °C  33.6 °C to critical");
}

void tst_HardwareSections::power_data()
{
    QTest::addColumn<PowerReading>("reading");
    QTest::addColumn<QString>("text");

    PowerSupply mains;
    mains.name = QStringLiteral("AC");
    mains.type = QStringLiteral("Mains");
    PowerSupply battery;
    battery.name = QStringLiteral("BAT0");
    battery.type = QStringLiteral("Battery");
    battery.status = QStringLiteral("Discharging");
    battery.capacityPercent = 64;
    battery.watts = 9.87;
    // 7170 s is 119.5 minutes. The expected "2 h 0 min" shows that minutes are rounded before they
    // are split into hours; cutting off would give 1 h 59 min.
    battery.secondsToEmpty = 7170;
    PowerSupply charging = battery;
    charging.status = QStringLiteral("Charging");
    charging.watts = 20;
    // The copy brings the battery's time to empty with it, which has to go before a time to full
    // is set.
    charging.secondsToEmpty.reset();
    charging.secondsToFull = 45 * 60;
    // The copy keeps its 7170 s to empty, yet the expected line has neither a rate nor a time: a
    // full battery shows only its charge and state.
    PowerSupply full = battery;
    full.status = QStringLiteral("Full");
    full.capacityPercent = 100;
    full.watts = 0;
    // Only the charge is out of range, so only the charge is replaced; the rate and the time left
    // are still shown.
    PowerSupply wrong = battery;
    wrong.capacityPercent = 250;

    QTest::newRow("mains alone") << PowerReading{{mains}} << "On mains power";
    // With a battery present the line is about the battery alone, and the mains supply is not
    // mentioned.
    QTest::newRow("discharging") << PowerReading{{mains, battery}}
                                 << "Battery: 64%  Discharging at 9.87 W  2 h 0 min left";
    QTest::newRow("charging") << PowerReading{{charging}}
                              << "Battery: 64%  Charging at 20.00 W  45 min to full";
    QTest::newRow("full") << PowerReading{{full}} << "Battery: 100%  Full";
    QTest::newRow("a charge that cannot be true")
        << PowerReading{{wrong}} << "Battery: Not available  Discharging at 9.87 W  2 h 0 min left";
}

void tst_HardwareSections::power()
{
    QFETCH(PowerReading, reading);
    QFETCH(QString, text);
    Rig r;
    r.hardware->power->reading = reading;
    auto* power = sectionOf<PowerSection>(r.view);
    QVERIFY(r.m.start());
    QCOMPARE(power->text(), text);
}

void tst_HardwareSections::gpu()
{
    Rig r;
    GpuCard card;
    card.card = QStringLiteral("card0");
    card.driver = QStringLiteral("amdgpu");
    card.busyPercent = 37;
    card.vramUsedBytes = GiB;
    card.vramTotalBytes = 8 * GiB;
    r.hardware->gpu->reading = GpuReading{{card}, {}, {}};
    auto* gpu = sectionOf<GpuSection>(r.view);
    QVERIFY(r.m.start());
    // The sizes are formatted by the program's own function, so the test checks the line's make-up
    // and not how bytes are written.
    QCOMPARE(gpu->text(), "card0: 37% busy  Memory: " + Vantora::humanReadableBytes(GiB) + " of " +
                              Vantora::humanReadableBytes(8 * GiB));
    QCOMPARE(gpu->values(), QList<double>{37});
    // The clients are looked for only while the box is shown.
    QCOMPARE(r.hardware->gpu->watched, false);
    gpu->setShown(true);
    // The flag is compared after a pass each time, since showing or hiding the box takes effect by
    // the next one.
    QVERIFY(r.m.tick());
    QCOMPARE(r.hardware->gpu->watched, true);
    gpu->setShown(false);
    QVERIFY(r.m.tick());
    QCOMPARE(r.hardware->gpu->watched, false);
}

void tst_HardwareSections::frequency()
{
    Rig r;
    // Each entry names the processors that share a clock, with its rate in kHz: processors 0 and 2
    // run at 4650 MHz, processor 1 at 1390.
    r.hardware->frequency->reading =
        FrequencyReading{{{0, {0, 2}, qint64(4'650'000)}, {1, {1}, qint64(1'390'000)}}};
    auto* clock = sectionOf<FrequencySection>(r.view);
    QVERIFY(r.m.start());
    // The average is taken over processors, not over entries: (4650 + 1390 + 4650) / 3 = 3563.
    // Over the two entries it would be 3020.
    QCOMPARE(clock->text(), "Average: 3563 MHz  Highest: 4650 MHz");
    // The list is ordered by processor number, so the shared clock appears at places 0 and 2.
    QCOMPARE(clock->processorMegahertz(), QList<double>({4650, 1390, 4650}));
}

void tst_HardwareSections::onlyThePresentHardwareHasABox()
{
    Rig r;
    HardwarePresence presence;
    presence.setView(&r.view);
    QVERIFY(r.m.start());
    // A pass has been made with the fakes as they come, so this is the answer for a machine with
    // no such hardware, not one from before the first reading.
    QVERIFY(!presence.any());
    // A machine that gains a battery's reading: that box alone.
    r.hardware->power->reading =
        PowerReading{{PowerSupply{.name = QStringLiteral("AC"), .type = QStringLiteral("Mains")}}};
    QVERIFY(r.m.tick());
    // A supply of type Mains is enough for the power box; no battery is needed.
    QVERIFY(presence.power() && presence.any());
    QVERIFY(!presence.temperatures() && !presence.gpu() && !presence.frequency());
}

// The test class is declared in a .cpp file, so the moc output has to be included here too.
QTEST_MAIN(tst_HardwareSections)
#include "tst_hardwaresections.moc"
