// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// HwmonReader on the hand-written tree (fixtures/heat-tree) and on copies
// of it that change: the sensors' names, keys, figures and limits, what
// cannot be true, the thermal zones without a hwmon twin, the hottest pick,
// keys that survive new hwmon numbers, and a machine without any of it.

#include "HeatTree.h"
#include "HwmonReader.h"

#include <QTemporaryDir>
#include <QTest>

using Figure = std::optional<qint64>;

namespace {

// Returns a pointer into heat.sensors, so it holds only as long as the reading it was taken from.
// The first sensor with exactly this name wins, and null means that none has it; the tests use
// that null to assert that a chip is not listed.
const TemperatureSensor* sensorNamed(const HeatReading& heat, const QString& name)
{
    for (const TemperatureSensor& s : heat.sensors) {
        if (s.name() == name)
            return &s;
    }
    return nullptr;
}

// Builds a sensor the way the picking test needs it, without a key and with no files behind it.
// The figure goes through checked(), so a value like 255000 ends up as a sensor without a figure,
// not as a hot one. Sensors made with the default device share one device path, which is what
// makes a Tctl and a Tccd1 belong to the same chip.
TemperatureSensor sensor(const char* chip, const char* label, qint64 millidegrees,
                         const char* device = "/devices/pci0000:00/0000:00:18.3")
{
    TemperatureSensor s;
    s.chip = QString::fromUtf8(chip);
    s.label = QString::fromUtf8(label);
    s.devicePath = QString::fromUtf8(device);
    s.millidegrees = TemperatureSensor::checked(millidegrees);
    return s;
}

} // namespace

class tst_HwmonReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEverySensorOfTheTree_data();
    void readsEverySensorOfTheTree();
    void readsTheFans();
    void picksTheHottestThatCanBeTrue_data();
    void picksTheHottestThatCanBeTrue();
    void keysSurviveNewHwmonNumbers();
    void readsOnlyTheKnownFilesUntilItLooksAgain();
    void readsTheFollowedSensorEachTimeTheOthersRarely();
    void isAbsentForGoodWithNothingToRead();
};

void tst_HwmonReader::readsEverySensorOfTheTree_data()
{
    // Each row names one sensor of the same tree. The key is looked at as well as the name because
    // the key is what followOnly() takes and what has to stay the same when the chips are
    // renumbered.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Figure>("millidegrees"); // none: cannot be true
    QTest::addColumn<Figure>("critical");

    // A hwmon key is chip, device path and label joined by bars. The path starts at /devices,
    // without the root the reader was given, so a copy of the tree in another directory yields the
    // same keys.
    const QString k10 = QStringLiteral("k10temp|/devices/pci0000:00/0000:00:18.3|");
    QTest::newRow("Tctl") << "k10temp Tctl" << k10 + "Tctl" << Figure(68500) << Figure();
    QTest::newRow("Tccd1") << "k10temp Tccd1" << k10 + "Tccd1" << Figure(61250) << Figure();
    QTest::newRow("Tccd4") << "k10temp Tccd4" << k10 + "Tccd4" << Figure(60875) << Figure();
    QTest::newRow("nvme, with its limits")
        << "nvme Composite"
        << "nvme|/devices/pci0000:00/0000:00:01.2/0000:01:00.0/nvme/nvme0|Composite"
        << Figure(44850) << Figure(84850);
    // The blank is kept in the name and in the key alike; the label is neither cut at it nor
    // escaped.
    QTest::newRow("a label with a blank")
        << "nvme Sensor 2"
        << "nvme|/devices/pci0000:00/0000:00:01.2/0000:01:00.0/nvme/nvme0|Sensor 2" << Figure(51850)
        << Figure();
    QTest::newRow("amdgpu junction")
        << "amdgpu junction"
        << "amdgpu|/devices/pci0000:00/0000:00:03.1/0000:0a:00.0|junction" << Figure(54000)
        << Figure(110000);
    // Without a label the stem of the input file, temp1 for temp1_input, stands in for it in both
    // name and key.
    QTest::newRow("no label: chip and file")
        << "it8688 temp1"
        << "it8688|/devices/platform/it87.2624|temp1" << Figure(40000) << Figure();
    // The sensor is still listed under its name and key, but holds no figure. Dropping it from the
    // list instead would also change the count of 20.
    QTest::newRow("a disconnected input, -128 °C")
        << "it8688 temp3"
        << "it8688|/devices/platform/it87.2624|temp3" << Figure() << Figure();
    QTest::newRow("a thermal zone's hwmon twin")
        << "iwlwifi_1 temp1"
        << "iwlwifi_1|/devices/virtual/thermal/thermal_zone1|temp1" << Figure(41000) << Figure();
    QTest::newRow("a DIMM") << "spd5118 temp1"
                            << "spd5118|/devices/pci0000:00/0000:00:14.0/i2c-0/0-0051|temp1"
                            << Figure(38250) << Figure(85000);
    // A zone has no chip directory, so its key is built from the word thermal, the zone's type and
    // its number, and its name from the type and the number.
    QTest::newRow("a zone that hwmon has not, its critical trip")
        << "acpitz zone 0"
        << "thermal|acpitz|0" << Figure(27800) << Figure(105000);
}

void tst_HwmonReader::readsEverySensorOfTheTree()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(Figure, millidegrees);
    QFETCH(Figure, critical);

    HwmonReader reader(HeatTree::source() + "/sys");
    const auto heat = reader.read();
    QVERIFY2(heat, qPrintable(heat.reason()));
    // 19 of six hwmon chips and one zone; the other zone is iwlwifi_1's,
    // which hwmon has.
    QCOMPARE(heat->sensors.size(), 20u);
    // The total alone could hide a zone counted twice while another sensor is lost. Counting
    // iwlwifi_1 by itself shows that its zone was merged with its hwmon twin.
    QCOMPARE(std::count_if(heat->sensors.begin(), heat->sensors.end(),
                           [](const TemperatureSensor& s) { return s.chip == "iwlwifi_1"; }),
             1);
    const TemperatureSensor* s = sensorNamed(*heat, name);
    QVERIFY(s);
    QCOMPARE(s->key, key);
    QCOMPARE(s->millidegrees.optional(), millidegrees);
    // The reason is spelled out for -128000 because the disconnected input is the one row without
    // a figure. A further row of that kind with another raw value needs its own text here.
    if (!millidegrees)
        QCOMPARE(s->millidegrees.reason(), QStringLiteral("cannot be true: -128000 m°C"));
    QCOMPARE(s->criticalMillidegrees, critical);
}

void tst_HwmonReader::readsTheFans()
{
    HwmonReader reader(HeatTree::source() + "/sys");
    const auto heat = reader.read();
    QVERIFY(heat);
    // Each fan becomes one line of text, with the reason in place of the speed where there is no
    // figure, so a single comparison covers names, order and values. A fan standing still counts
    // as a figure of 0, while 82000 RPM is refused.
    QStringList seen;
    for (const FanSensor& f : heat->fans)
        seen << f.name() + '=' + (f.rpm ? QString::number(*f.rpm) : f.rpm.reason());
    QCOMPARE(seen, QStringList({"amdgpu fan1=1180", "it8688 fan1=1250", "it8688 fan2=842",
                                "it8688 fan3=0", "it8688 fan4=cannot be true: 82000 RPM"}));
}

void tst_HwmonReader::picksTheHottestThatCanBeTrue_data()
{
    QTest::addColumn<std::vector<TemperatureSensor>>("sensors");
    QTest::addColumn<QString>("hottest"); // empty: none

    // By figures alone Tctl would win with 78000. A Tccd of the same chip and device sets it
    // aside, which leaves 61000 against 45000.
    QTest::newRow("Tctl passed over for a cooler Tccd")
        << std::vector{sensor("k10temp", "Tctl", 78000), sensor("k10temp", "Tccd1", 61000),
                       sensor("nvme", "Composite", 45000, "/devices/nvme0")}
        << "k10temp Tccd1";
    QTest::newRow("Tctl passed over for Tdie")
        << std::vector{sensor("k10temp", "Tctl", 70000), sensor("k10temp", "Tdie", 50000)}
        << "k10temp Tdie";
    // With neither Tdie nor a Tccd beside it, Tctl takes part like any other sensor, and 70000
    // beats 45000.
    QTest::newRow("Tctl alone is the die's figure")
        << std::vector{sensor("k10temp", "Tctl", 70000), sensor("nvme", "Composite", 45000)}
        << "k10temp Tctl";
    // The chip names are equal here but the device paths differ, as with two processors. Matching
    // by chip name alone would wrongly set the 70000 aside and pick the Tccd1 at 50000.
    QTest::newRow("a Tccd of another chip does not count")
        << std::vector{sensor("k10temp", "Tctl", 70000),
                       sensor("k10temp", "Tccd1", 50000, "/devices/pci0000:40/0000:40:18.3")}
        << "k10temp Tctl";
    // 255000 does not pass checked(), so this Tccd1 can neither win nor push Tctl out. Setting
    // Tctl aside merely because the label exists would leave nothing to pick.
    QTest::newRow("a Tccd that cannot be true does not count")
        << std::vector{sensor("k10temp", "Tctl", 70000), sensor("k10temp", "Tccd1", 255000)}
        << "k10temp Tctl";
    QTest::newRow("a hotter figure that cannot be true is passed over")
        << std::vector{sensor("it8688", "temp1", 40000), sensor("it8688", "temp2", 250000),
                       sensor("it8688", "temp3", -128000)}
        << "it8688 temp1";
    QTest::newRow("the hottest of another chip")
        << std::vector{sensor("k10temp", "Tccd1", 61000), sensor("amdgpu", "junction", 88000)}
        << "amdgpu junction";
    // The comparison has to be strict: with "at least as hot" the later sensor would replace the
    // first one at 45000.
    QTest::newRow("a tie goes to the first")
        << std::vector{sensor("nvme", "Composite", 45000), sensor("acpitz", "zone 0", 45000)}
        << "nvme Composite";
    // 200000 is still accepted and wins; the rows above use 250000 and 255000 as figures beyond
    // the limit.
    QTest::newRow("the limits themselves can be true")
        << std::vector{sensor("a", "low", -40000), sensor("b", "high", 200000)} << "b high";
    QTest::newRow("nothing that can be true")
        << std::vector{sensor("it8688", "temp3", -128000)} << QString();
    QTest::newRow("no sensors") << std::vector<TemperatureSensor>() << QString();
}

void tst_HwmonReader::picksTheHottestThatCanBeTrue()
{
    QFETCH(std::vector<TemperatureSensor>, sensors);
    QFETCH(QString, hottest);

    // hottest() works on the list alone, so no reader and no tree are needed. A null pick is
    // turned into an empty name, which is how the rows write "none".
    HeatReading heat;
    heat.sensors = sensors;
    const TemperatureSensor* picked = heat.hottest();
    QCOMPARE(picked ? picked->name() : QString(), hottest);
}

void tst_HwmonReader::keysSurviveNewHwmonNumbers()
{
    // The same chips, numbered the other way round, as after another boot.
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString hwmon = dir.path() + "/sys/class/hwmon/";
    for (int n = 0; n < 6; ++n)
        QVERIFY(QFile::rename(hwmon + "hwmon" + QString::number(n),
                              hwmon + "was" + QString::number(n)));
    // hwmon0 becomes hwmon12 and hwmon5 becomes hwmon7, so each number changes and the order of
    // the chips is reversed. A key that held the number, or a place in the list, would no longer
    // match.
    for (int n = 0; n < 6; ++n)
        QVERIFY(QFile::rename(hwmon + "was" + QString::number(n),
                              hwmon + "hwmon" + QString::number(12 - n)));

    // Each call uses a new reader, so nothing learned from one tree can help with the other. A
    // reading that fails gives an empty map, and a sensor without a figure shows as 0.
    const auto figures = [](const QString& root) {
        HwmonReader reader(root + "/sys");
        QMap<QString, QString> byKey;
        if (const auto heat = reader.read()) {
            for (const TemperatureSensor& s : heat->sensors)
                byKey[s.key] = s.name() + '=' + QString::number(s.millidegrees.value_or(0));
        }
        return byKey;
    };
    const auto before = figures(HeatTree::source());
    // Guards the comparison below, since two empty maps would be equal too. As the map holds one
    // entry per key, 20 entries also prove that no two sensors share a key.
    QCOMPARE(before.size(), 20);
    QCOMPARE(figures(dir.path()), before);
}

void tst_HwmonReader::readsOnlyTheKnownFilesUntilItLooksAgain()
{
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString sys = dir.path() + "/sys";
    const QString nvme = sys + "/class/hwmon/hwmon1/";
    // The 3 is the number of reads from one look at the directories to the next. The first read
    // looks, the second and third use the files already known, and the fourth looks again.
    HwmonReader reader(sys, 3);
    QVERIFY(reader.read());

    // A known file's new figure is read; a new chip waits for the next look.
    QVERIFY(HeatTree::write(nvme + "temp1_input", "47125\n"));
    QVERIFY(QDir().mkpath(sys + "/class/hwmon/hwmon6"));
    QVERIFY(HeatTree::write(sys + "/class/hwmon/hwmon6/name", "drivetemp\n"));
    QVERIFY(HeatTree::write(sys + "/class/hwmon/hwmon6/temp1_input", "35000\n"));
    auto heat = reader.read();
    QCOMPARE(sensorNamed(*heat, "nvme Composite")->millidegrees, qint64(47125));
    QVERIFY(!sensorNamed(*heat, "drivetemp temp1"));
    reader.read();
    heat = reader.read(); // the third since the last look
    QVERIFY(sensorNamed(*heat, "drivetemp temp1"));

    // A chip that went away is gone at the next look. (On sysfs its open
    // files fail with ENODEV, which asks for that look at once; files on a
    // test's file system go on reading, so the look is asked for here.)
    QVERIFY(QDir(sys + "/class/hwmon/hwmon6").removeRecursively());
    // Without this the next look would come with the third read after the last one, and the
    // removed chip would still be listed at the next read.
    reader.rescan();
    heat = reader.read();
    QVERIFY(!sensorNamed(*heat, "drivetemp temp1"));
    QCOMPARE(heat->sensors.size(), 20u);

    // A figure cut short is no figure.
    QVERIFY(HeatTree::write(nvme + "temp1_input", "4712"));
    heat = reader.read();
    QVERIFY(!sensorNamed(*heat, "nvme Composite")->millidegrees);
}

void tst_HwmonReader::readsTheFollowedSensorEachTimeTheOthersRarely()
{
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString sys = dir.path() + "/sys";
    const QString k10 = sys + "/devices/pci0000:00/0000:00:18.3/hwmon/hwmon0/";
    // With a look at the directories due only after 60 reads, none falls into this test, and what
    // changes between reads comes from following alone.
    HwmonReader reader(sys, 60);
    // The followed sensor is named by its key. Read 1 takes in all sensors, reads 2 and 3 refresh
    // Tccd1 alone, and read 4 takes in all of them again, so Tctl goes from 68500 to 80000 there.
    reader.followOnly({QStringLiteral("k10temp|/devices/pci0000:00/0000:00:18.3|Tccd1")}, 3);
    QVERIFY(reader.read());                                   // the first, a whole one
    QVERIFY(HeatTree::write(k10 + "temp3_input", "70000\n")); // Tccd1
    QVERIFY(HeatTree::write(k10 + "temp1_input", "80000\n")); // Tctl
    auto heat = reader.read();
    QCOMPARE(sensorNamed(*heat, "k10temp Tccd1")->millidegrees, qint64(70000));
    // The others keep their last figures until every third read.
    QCOMPARE(sensorNamed(*heat, "k10temp Tctl")->millidegrees, qint64(68500));
    heat = reader.read();
    QCOMPARE(sensorNamed(*heat, "k10temp Tctl")->millidegrees, qint64(68500));
    heat = reader.read();
    QCOMPARE(sensorNamed(*heat, "k10temp Tctl")->millidegrees, qint64(80000));
    // Following none: every sensor at every read.
    reader.followOnly({});
    QVERIFY(HeatTree::write(k10 + "temp1_input", "81000\n"));
    QCOMPARE(sensorNamed(*reader.read(), "k10temp Tctl")->millidegrees, qint64(81000));
}

void tst_HwmonReader::isAbsentForGoodWithNothingToRead()
{
    // This machine: no hwmon class, an empty thermal class.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/class/thermal"));
    // An interval of 1 would make each read look at the directories again, so a later absent
    // answer cannot be put down to a look that was not yet due.
    HwmonReader reader(dir.path(), 1);
    auto heat = reader.read();
    QVERIFY(heat.absent());
    QCOMPARE(heat.reason(), QStringLiteral("no hwmon sensors or thermal zones"));

    // Once absent, nothing is looked at again, even when asked.
    QVERIFY(QDir().mkpath(dir.path() + "/class/hwmon/hwmon0"));
    QVERIFY(HeatTree::write(dir.path() + "/class/hwmon/hwmon0/name", "k10temp\n"));
    QVERIFY(HeatTree::write(dir.path() + "/class/hwmon/hwmon0/temp1_input", "50000\n"));
    // The chip just written would be found by any new look. Both the interval and this request
    // call for one, and absence still has to win.
    reader.rescan();
    QVERIFY(reader.read().absent());

    // A chip with a name but no sensors is nothing to read either.
    QTemporaryDir bare;
    QVERIFY(QDir().mkpath(bare.path() + "/class/hwmon/hwmon0"));
    QVERIFY(HeatTree::write(bare.path() + "/class/hwmon/hwmon0/name", "acpi_fan\n"));
    QVERIFY(HwmonReader(bare.path()).read().absent());
    // A root that does not exist counts as absent as well, not as a failed reading.
    QVERIFY(HwmonReader(bare.path() + "/not-there").read().absent());
}

QTEST_APPLESS_MAIN(tst_HwmonReader)
#include "tst_hwmonreader.moc"
