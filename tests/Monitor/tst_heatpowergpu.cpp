// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The temperatures, power, GPU and clock sections on records made by hand:
// which sensor is shown and named, values that cannot be true left out, the
// battery's figures or mains power alone, the card's busy share, and
// hardware the machine lacks neither shown nor announced.

#include "FrequencySampler.h"
#include "GpuSampler.h"
#include "HeatSampler.h"
#include "MonitorRig.h"
#include "PowerSampler.h"

#include "FakeHardware.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Builds one sensor as a reader would hand it over. The critical value is stored as given, while
// the temperature goes through checked(), so a row can ask for an impossible one and get a failure
// in its place.
TemperatureSensor sensor(const char* chip, const char* label, qint64 millidegrees,
                         std::optional<qint64> critical = std::nullopt)
{
    TemperatureSensor s;
    s.chip = QString::fromLatin1(chip);
    s.label = QString::fromLatin1(label);
    // The same chip||label form that the tests pass to choose(): chip "nvme" with label
    // "Composite" is chosen as "nvme||Composite".
    s.key = s.chip + "||" + s.label;
    s.millidegrees = TemperatureSensor::checked(millidegrees);
    s.criticalMillidegrees = critical;
    return s;
}

// Moves the steady and the wall clock by the same seconds from fixed starts, so results do not
// depend on when the test runs. Successive passes need rising values, as in passAt(1) and then
// passAt(2).
PassTime passAt(int second)
{
    return {Clock::SteadyTimePoint(std::chrono::seconds(second)),
            Clock::TimePoint(std::chrono::seconds(1'700'000'000 + second))};
}

// Sets only the name and type; the charge, watts, status and scope keep their defaults until a
// caller fills them in.
PowerSupply supply(const char* name, const char* type)
{
    PowerSupply s;
    s.name = QString::fromLatin1(name);
    s.type = QString::fromLatin1(type);
    return s;
}

} // namespace

// The tests on figures drive a bare sampler: take() turns a reading into the sampler's form and
// publish() stores it in the snapshot at a given pass. The last three run a whole monitor through
// MonitorRig, because they check what passes between sampler and reader from one pass to the next.
class tst_HeatPowerGpu : public QObject
{
    Q_OBJECT

private slots:
    void shownSensor_data();
    void shownSensor();
    void sensorsAndFansKeepTheirFailures();
    void batteryFigures_data();
    void batteryFigures();
    void gpuBusyShare_data();
    void gpuBusyShare();
    void processorsClock();
    void absentHardwareIsNeitherShownNorAnnounced();
    void gpuClientsAreLookedForOnlyWhileShown();
    void theShownSensorIsFollowed();
};

void tst_HeatPowerGpu::shownSensor_data()
{
    QTest::addColumn<std::vector<TemperatureSensor>>("sensors");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<double>>("celsius");
    QTest::addColumn<std::optional<double>>("margin");

    // The hottest comes second, so taking the first sensor would fail. The margins are critical
    // less current: 95 - 61.25 = 33.75 and 84.85 - 41.85 = 43.
    const std::vector two{sensor("nvme", "Composite", 41850, 84850),
                          sensor("k10temp", "Tctl", 61250, 95000)};
    QTest::newRow("hottest, with its margin")
        << two << QString() << "k10temp Tctl" << std::optional(61.25) << std::optional(33.75);
    QTest::newRow("one chosen by key")
        << two << "nvme||Composite"
        << "nvme Composite" << std::optional(41.85) << std::optional(43.0);
    QTest::newRow("no critical value, no margin")
        << std::vector{sensor("acpitz", "zone 0", 27800)} << QString() << "acpitz zone 0"
        << std::optional(27.8) << std::optional<double>();
    // A disconnected input's -128 °C or a 250 °C cannot be true.
    QTest::newRow("hottest skips what cannot be true")
        << std::vector{sensor("it8688", "temp3", 250000), sensor("it8688", "temp1", 38000),
                       sensor("it8688", "temp2", -128000)}
        << QString() << "it8688 temp1" << std::optional(38.0) << std::optional<double>();
    // The chosen sensor is still in the list, so there is no fall back to temp1 at 38 °C. It has a
    // critical value of 100 °C, but without a temperature there is no margin either.
    QTest::newRow("the chosen one cannot be true: named, no value")
        << std::vector{sensor("it8688", "temp3", 250000, 100000), sensor("it8688", "temp1", 38000)}
        << "it8688||temp3"
        << "it8688 temp3" << std::optional<double>() << std::optional<double>();
    // Unlike the row above, this key matches no sensor in the reading, and the choice gives way to
    // the hottest.
    QTest::newRow("the chosen one is gone: the hottest")
        << two << "nvme||Sensor 2"
        << "k10temp Tctl" << std::optional(61.25) << std::optional(33.75);
    QTest::newRow("none can be true")
        << std::vector{sensor("it8688", "temp1", 201000)} << QString() << QString()
        << std::optional<double>() << std::optional<double>();
}

void tst_HeatPowerGpu::shownSensor()
{
    QFETCH(std::vector<TemperatureSensor>, sensors);
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QFETCH(std::optional<double>, celsius);
    QFETCH(std::optional<double>, margin);

    HeatSampler sampler;
    SpanHistory spans;
    QSignalSpy announced(&sampler, &SectionSampler::snapshotChanged);
    sampler.choose(chosen);
    // A new sampler has no choice, so choosing the empty key changes nothing and is not announced.
    // A real key is announced at once, before any reading has come.
    QCOMPARE(announced.count(), chosen.isEmpty() ? 0 : 1);
    QVERIFY(sampler.publish(sampler.take(HeatReading{sensors, {}}), passAt(1), spans));
    const HeatSnapshot& heat = sampler.snapshot();
    // Holds for every row, even where no temperature can be true: sensors that were read make the
    // section present, whatever their values.
    QVERIFY(heat.present && heat.available);
    QCOMPARE(heat.shownName, name);
    // Presence is compared first, then the bare doubles, as QCOMPARE allows for rounding between
    // doubles but compares two optionals exactly.
    QCOMPARE(heat.celsius.has_value(), celsius.has_value());
    if (celsius)
        QCOMPARE(*heat.celsius, *celsius);
    QCOMPARE(heat.marginCelsius.has_value(), margin.has_value());
    // The margin is a difference of two decimals that binary cannot hold exactly, such as 84.85 -
    // 41.85, hence a tolerance.
    if (margin)
        QVERIFY(std::abs(*heat.marginCelsius - *margin) < 1e-9);
    // The graph follows the shown one; nothing that cannot be true is drawn.
    QCOMPARE(heat.shownHistory().size(), celsius ? 1 : 0);
}

void tst_HeatPowerGpu::sensorsAndFansKeepTheirFailures()
{
    FanSensor fan;
    fan.chip = QStringLiteral("it8688");
    fan.label = QStringLiteral("fan2");
    // Gives a failure rather than a speed; its text is checked below as the fan's reason.
    fan.rpm = FanSensor::checked(65535);
    // The copy takes over the chip and the failed speed, so both the label and the speed have to
    // be replaced.
    FanSensor spinning = fan;
    spinning.label = QStringLiteral("CPU fan");
    spinning.rpm = 2480;
    HeatSampler sampler;
    SpanHistory spans;
    sampler.publish(sampler.take(HeatReading{
                        {sensor("k10temp", "Tctl", 61250), sensor("it8688", "temp2", -128000)},
                        {fan, spinning}}),
                    passAt(1), spans);
    // A reference, not a copy: the checks after the second publish() and after choose() read the
    // new state through it.
    const HeatSnapshot& heat = sampler.snapshot();
    // A sensor without a usable value keeps its place in the list and carries a reason instead of
    // a temperature.
    QCOMPARE(heat.sensors.size(), 2);
    QCOMPARE(heat.sensors[1].celsius, std::nullopt);
    QCOMPARE(heat.sensors[1].reason, "cannot be true: -128000 m°C");
    QCOMPARE(heat.fans.size(), 2);
    QCOMPARE(heat.fans[0].name, "it8688 fan2");
    QCOMPARE(heat.fans[0].rpm, std::nullopt);
    QCOMPARE(heat.fans[0].reason, "cannot be true: 65535 RPM");
    QCOMPARE(heat.fans[1].rpm, 2480);
    // Choosing another sensor shows its own history.
    sampler.publish(
        sampler.take(HeatReading{
            {sensor("k10temp", "Tctl", 62000), sensor("it8688", "temp2", -128000)}, {}}),
        passAt(2), spans);
    // One point for each of the two passes, both from Tctl, the only sensor with a value.
    QCOMPARE(heat.shownHistory().size(), 2);
    // Takes effect without another pass. Both readings of temp2 were impossible, so its history
    // has no points to show.
    sampler.choose(QStringLiteral("it8688||temp2"));
    QCOMPARE(heat.shownHistory().size(), 0);
    QCOMPARE(heat.celsius, std::nullopt);
}

void tst_HeatPowerGpu::batteryFigures_data()
{
    QTest::addColumn<std::vector<PowerSupply>>("supplies");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("mainsOnly");
    QTest::addColumn<std::optional<int>>("percent");
    QTest::addColumn<std::optional<double>>("watts");

    PowerSupply battery = supply("BAT0", "Battery");
    battery.status = QStringLiteral("Discharging");
    battery.capacityPercent = 64;
    battery.watts = 9.87;
    battery.secondsToEmpty = 7200;
    PowerSupply mouse = supply("hidpp_battery_0", "Battery");
    // The scope is what tells this battery from the machine's own; its type is "Battery" as well.
    mouse.scope = QStringLiteral("Device");
    mouse.capacityPercent = 20;
    PowerSupply wrong = battery;
    wrong.capacityPercent = 180;

    QTest::newRow("battery and mains") << std::vector{supply("AC", "Mains"), battery} << true
                                       << false << std::optional(64) << std::optional(9.87);
    QTest::newRow("mains alone") << std::vector{supply("AC", "Mains")} << true << true
                                 << std::optional<int>() << std::optional<double>();
    QTest::newRow("a mouse's battery is not the machine's")
        << std::vector{supply("AC", "Mains"), mouse} << true << true << std::optional<int>()
        << std::optional<double>();
    QTest::newRow("a mouse alone: nothing to show")
        << std::vector{mouse} << false << false << std::optional<int>() << std::optional<double>();
    // Only the charge is dropped. The battery stays present and its 9.87 W is still shown.
    QTest::newRow("a charge that cannot be true")
        << std::vector{wrong} << true << false << std::optional<int>() << std::optional(9.87);
}

void tst_HeatPowerGpu::batteryFigures()
{
    QFETCH(std::vector<PowerSupply>, supplies);
    QFETCH(bool, present);
    QFETCH(bool, mainsOnly);
    QFETCH(std::optional<int>, percent);
    QFETCH(std::optional<double>, watts);

    PowerSampler sampler;
    SpanHistory spans;
    sampler.publish(sampler.take(PowerReading{supplies}), passAt(1), spans);
    const PowerSnapshot& power = sampler.snapshot();
    QCOMPARE(power.present, present);
    QCOMPARE(power.available, present);
    QCOMPARE(power.mainsOnly, mainsOnly);
    QCOMPARE(power.percent, percent);
    QCOMPARE(power.watts, watts);
    // The history follows the charge, not the watts: the row with 180 % has a power figure and yet
    // no point.
    QCOMPARE(power.history.size(), percent ? 1 : 0);
}

void tst_HeatPowerGpu::gpuBusyShare_data()
{
    QTest::addColumn<GpuReading>("gpu");
    QTest::addColumn<std::optional<double>>("busy");
    QTest::addColumn<std::optional<qint64>>("used");

    GpuCard amd;
    amd.card = QStringLiteral("card0");
    amd.driver = QStringLiteral("amdgpu");
    amd.pciAddress = QStringLiteral("0000:0a:00.0");
    amd.busyPercent = 37;
    amd.vramUsedBytes = qint64(1) << 30;
    // Widened before the shift, since 8 << 30 does not fit in a 32-bit int.
    amd.vramTotalBytes = qint64(8) << 30;
    GpuCard intel;
    intel.card = QStringLiteral("card1");
    intel.driver = QStringLiteral("i915");
    intel.pciAddress = QStringLiteral("0000:00:02.0");
    // With no figure from the driver, the busy share has to come from the engines.
    intel.busyPercent = ReadingFailure::missing(QStringLiteral("no busy share"));
    const GpuEngine render{"i915", "0000:00:02.0", "render", 2, 0.25};
    const GpuEngine video{"i915", "0000:00:02.0", "video", 1, 0.6};
    // Same driver and engine name as the first but another PCI address. At 0.9 it would win if
    // engines were not matched to their card.
    const GpuEngine otherCard{"i915", "0000:05:00.0", "render", 1, 0.9};
    GpuCard overfull = amd;
    overfull.busyPercent = 140;
    overfull.vramUsedBytes = qint64(9) << 30;

    QTest::newRow("the driver's own figure")
        << GpuReading{{amd}, {}, {}} << std::optional(37.0) << std::optional(qint64(1) << 30);
    // The highest share counts, not the sum: 0.25 and 0.6 give 60, not 85.
    QTest::newRow("the busiest engine of the card")
        << GpuReading{{intel}, {render, video, otherCard}, {}} << std::optional(60.0)
        << std::optional<qint64>();
    // Unknown rather than 0 %, and so no point in the history.
    QTest::newRow("no engine used yet")
        << GpuReading{{intel}, {}, {}} << std::optional<double>() << std::optional<qint64>();
    // 140 % busy and 9 GiB used of 8 are each left out.
    QTest::newRow("figures that cannot be true")
        << GpuReading{{overfull}, {}, {}} << std::optional<double>() << std::optional<qint64>();
}

void tst_HeatPowerGpu::gpuBusyShare()
{
    QFETCH(GpuReading, gpu);
    QFETCH(std::optional<double>, busy);
    QFETCH(std::optional<qint64>, used);

    GpuSampler sampler;
    SpanHistory spans;
    sampler.publish(sampler.take(gpu), passAt(1), spans);
    QCOMPARE(sampler.snapshot().busyPercent, busy);
    QCOMPARE(sampler.snapshot().vramUsedBytes, used);
    QCOMPARE(sampler.snapshot().history.size(), busy ? 1 : 0);
}

void tst_HeatPowerGpu::processorsClock()
{
    // Processors 0 and 8 share a policy; 3 is in no readable one.
    FrequencyReading clock{{{0, {0, 8}, qint64(4'650'000)},
                            {1, {1}, qint64(1'400'000)},
                            {2, {3}, ReadingFailure::failed(QStringLiteral("gone"))}}};
    FrequencySampler sampler;
    SpanHistory spans;
    sampler.publish(sampler.take(clock), passAt(1), spans);
    const FrequencySnapshot& f = sampler.snapshot();
    // Weighted by processor, not by policy: the 4650 MHz policy counts twice for processors 0 and
    // 8, giving about 3566.7, where the mean of the two policies would be 3025. The failed policy
    // is not counted.
    QCOMPARE(f.averageMegahertz, (4650.0 * 2 + 1400.0) / 3);
    QCOMPARE(f.highestMegahertz, 4650.0);
    // The list is indexed by processor number, so the highest, 8, makes nine entries.
    QCOMPARE(f.processorMegahertz.size(), 9);
    QCOMPARE(f.processorMegahertz[8], 4650.0);
    QCOMPARE(f.processorMegahertz[1], 1400.0);
    QVERIFY(std::isnan(f.processorMegahertz[3]));
    // A number that no policy lists is NaN too, just like processor 3, whose policy failed.
    QVERIFY(std::isnan(f.processorMegahertz[5]));
}

void tst_HeatPowerGpu::absentHardwareIsNeitherShownNorAnnounced()
{
    // The default fake reader has none of these sources; a source that says
    // absent is the same.
    auto reader = std::make_shared<FakeHardware>();
    MonitorRig rig(reader);
    const Vantora& m = *rig.monitor;
    // The spies are attached before start(), so an announcement during the first pass would be
    // counted as well.
    QSignalSpy heat(m.section<HeatSampler>(), &SectionSampler::snapshotChanged);
    QSignalSpy power(m.section<PowerSampler>(), &SectionSampler::snapshotChanged);
    QSignalSpy gpu(m.section<GpuSampler>(), &SectionSampler::snapshotChanged);
    QSignalSpy clock(m.section<FrequencySampler>(), &SectionSampler::snapshotChanged);
    QVERIFY(rig.start());
    QVERIFY(rig.tick());
    QCOMPARE(heat.count() + power.count() + gpu.count() + clock.count(), 0);
    QVERIFY(!m.section<HeatSampler>()->snapshot().present);
    QVERIFY(!m.section<GpuSampler>()->snapshot().present);

    // A card that fails once it was there is still shown, as not available.
    GpuCard card;
    card.card = QStringLiteral("card0");
    // The monitor reads through the same shared fake, so changing its reading here takes effect at
    // the next tick.
    reader->gpu->reading = GpuReading{{card}, {}, {}};
    QVERIFY(rig.tick());
    QVERIFY(m.section<GpuSampler>()->snapshot().available);
    reader->gpu->reading = ReadingFailure::failed(QStringLiteral("card0: gone"));
    QVERIFY(rig.tick());
    const GpuSnapshot& snapshot = m.section<GpuSampler>()->snapshot();
    // Having been present once is what separates this failure from absent hardware: the section
    // stays and gives the reason.
    QVERIFY(snapshot.present && !snapshot.available);
    QCOMPARE(snapshot.reason, "The graphics card is not available: card0: gone");
}

void tst_HeatPowerGpu::gpuClientsAreLookedForOnlyWhileShown()
{
    auto reader = std::make_shared<FakeHardware>();
    MonitorRig rig(reader);
    QVERIFY(rig.start());
    QCOMPARE(reader->gpu->watched, false);
    // The reader learns of this only with the next pass, hence the tick before the check.
    rig.monitor->section<GpuSampler>()->setShown(true);
    QVERIFY(rig.tick());
    QCOMPARE(reader->gpu->watched, true);
}

void tst_HeatPowerGpu::theShownSensorIsFollowed()
{
    auto reader = std::make_shared<FakeHardware>();
    reader->heat->reading =
        HeatReading{{sensor("nvme", "Composite", 41850), sensor("k10temp", "Tctl", 61250)}, {}};
    MonitorRig rig(reader);
    // Nothing shown before the first reading: every sensor is read.
    QVERIFY(rig.start());
    // The first pass asks with an empty list, as no sensor has been picked yet.
    QCOMPARE(reader->heat->followed, QStringList());
    QVERIFY(rig.tick());
    // The list comes from the pass before: its hottest, 61.25 °C against 41.85 °C, is now the one
    // asked for.
    QCOMPARE(reader->heat->followed, QStringList{"k10temp||Tctl"});
    rig.monitor->section<HeatSampler>()->choose(QStringLiteral("nvme||Composite"));
    QVERIFY(rig.tick());
    QCOMPARE(reader->heat->followed, QStringList{"nvme||Composite"});
}

QTEST_GUILESS_MAIN(tst_HeatPowerGpu)
#include "tst_heatpowergpu.moc"
