// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Another machine's temperatures, fans, clock, power supplies and cards
// from node_exporter's families, on hand-made replies in the form its
// hwmon, thermal_zone, cpufreq, powersupplyclass and drm collectors write:
// sensors named and keyed as this machine's, zones with a hwmon twin left
// to it, values that cannot be true kept as failures, the draw and time
// left worked out, and a reply without them giving none.

#include "NodeReading.h"
#include "PrometheusTextParser.h"
#include "RemoteFrequencyPart.h"
#include "RemoteGpuPart.h"
#include "RemoteHeatPart.h"
#include "RemotePowerPart.h"

#include <QTest>

namespace {

// Runs literal Prometheus text through PrometheusTextParser::parse and hands the parsed reply to
// one static reading function for each kind of hardware, then compares the lists that come back
// with exact figures. No server, file or clock takes part, and the tests keep no state between
// them, so they can run in any order. This reply is used by sensorsAndFans alone. Its checks go by
// position in the lists, so a chip, sensor or zone added here can shift the indices they use.
const QByteArray heatReply =
    "node_hwmon_chip_names{chip=\"pci0000:00_0000:00:18_3\",chip_name=\"k10temp\"} 1\n"
    "node_hwmon_chip_names{chip=\"platform_it87_2624\",chip_name=\"it8688\"} 1\n"
    "node_hwmon_chip_names{chip=\"thermal_thermal_zone1\",chip_name=\"iwlwifi_1\"} 1\n"
    "node_hwmon_sensor_label{chip=\"pci0000:00_0000:00:18_3\",label=\"Tctl\",sensor=\"temp1\"} 1\n"
    "node_hwmon_sensor_label{chip=\"platform_it87_2624\",label=\"CPU \\\"fan\\\"\","
    "sensor=\"fan1\"} 1\n"
    "node_hwmon_temp_celsius{chip=\"pci0000:00_0000:00:18_3\",sensor=\"temp1\"} 68.5\n"
    "node_hwmon_temp_crit_celsius{chip=\"pci0000:00_0000:00:18_3\",sensor=\"temp1\"} 95\n"
    "node_hwmon_temp_celsius{chip=\"platform_it87_2624\",sensor=\"temp10\"} 33\n"
    "node_hwmon_temp_celsius{chip=\"platform_it87_2624\",sensor=\"temp2\"} -128\n"
    "node_hwmon_temp_celsius{chip=\"thermal_thermal_zone1\",sensor=\"temp0\"} 41\n"
    "node_hwmon_temp_celsius{chip=\"thermal_thermal_zone1\",sensor=\"temp1\"} 41\n"
    "node_hwmon_fan_rpm{chip=\"platform_it87_2624\",sensor=\"fan1\"} 1250\n"
    "node_hwmon_fan_rpm{chip=\"platform_it87_2624\",sensor=\"fan4\"} 65535\n"
    "node_thermal_zone_temp{type=\"acpitz\",zone=\"0\"} 27.8\n"
    "node_thermal_zone_temp{type=\"iwlwifi_1\",zone=\"1\"} 41\n";

} // namespace

// Qt Test calls each private slot as a test of its own, so a new check needs only a slot declared
// here and its body below.
class tst_RemoteHardware : public QObject
{
    Q_OBJECT

private slots:
    void sensorsAndFans();
    void processorsClock();
    void powerSupplies();
    void cards();
    void aReplyWithoutThemHasNone();
};

void tst_RemoteHardware::sensorsAndFans()
{
    const std::optional<HeatReading> heat =
        RemoteHeatPart::reading(PrometheusTextParser::parse(heatReply));
    QVERIFY(heat);
    QStringList names;
    // The reply gives temp10 before temp2, yet temp2 is expected first: sensors go by number,
    // where a plain text sort would put temp10 ahead. A sensor without a label, such as these two,
    // goes by its sensor name.
    for (const TemperatureSensor& s : heat->sensors)
        names << s.name();
    // The zone read by its hwmon twin, and the twin's own temp0, once.
    QCOMPARE(names, QStringList({"k10temp Tctl", "it8688 temp2", "it8688 temp10", "iwlwifi_1 temp1",
                                 "acpitz zone 0"}));
    const TemperatureSensor& tctl = heat->sensors[0];
    // The key joins chip name, chip and label with bars. The chip's own path keeps two chips of
    // the same name apart.
    QCOMPARE(tctl.key, "k10temp|pci0000:00_0000:00:18_3|Tctl");
    // Degrees become whole thousandths: 68.5 * 1000 = 68500.
    QCOMPARE(tctl.millidegrees, 68500);
    QCOMPARE(tctl.criticalMillidegrees, 95000);
    // The impossible value does not drop the sensor from the list: it stays at index 1 and holds
    // the reason in place of a number.
    QCOMPARE(heat->sensors[1].millidegrees.reason(), "cannot be true: -128000 m°C");
    QVERIFY(heat->sensors[4].thermalZone);
    QCOMPARE(heat->sensors[4].millidegrees, 27800);
    // Compared by address, so hottest() must point into the reading's own list and not at a copy.
    QCOMPARE(heat->hottest(), &heat->sensors[0]);

    QCOMPARE(heat->fans.size(), 2u);
    // The reply holds the quotes escaped by backslashes, which the parser has to take off. The
    // label comes from a separate family, matched on chip and sensor.
    QCOMPARE(heat->fans[0].name(), "it8688 CPU \"fan\"");
    QCOMPARE(heat->fans[0].rpm, 1250);
    QCOMPARE(heat->fans[1].rpm.reason(), "cannot be true: 65535 RPM");
}

void tst_RemoteHardware::processorsClock()
{
    const std::optional<FrequencyReading> clock = RemoteFrequencyPart::reading(
        PrometheusTextParser::parse("node_cpu_scaling_frequency_hertz{cpu=\"10\"} 4.291552e+09\n"
                                    "node_cpu_scaling_frequency_hertz{cpu=\"2\"} 5.5e+08\n"
                                    "node_cpu_scaling_frequency_hertz{cpu=\"0\"} 3.592831e+09\n"));
    QVERIFY(clock);
    QCOMPARE(clock->policies.size(), 3u);
    // The reply lists processors 10, 2 and 0. By number the middle one is 2, while a text sort (0,
    // 10, 2) would put 10 here.
    QCOMPARE(clock->policies[1].processors, QList<int>{2});
    // Asked by processor number, not by index: 4.291552e+09 Hz / 1e6 = 4291.552 MHz.
    QCOMPARE(clock->megahertzOf(10), 4291.552);
    QCOMPARE(clock->megahertzOf(0), 3592.831);
    QCOMPARE(clock->highestMegahertz(), 4291.552);
}

void tst_RemoteHardware::powerSupplies()
{
    const std::optional<PowerReading> power = RemotePowerPart::reading(PrometheusTextParser::parse(
        "node_power_supply_info{power_supply=\"AC\",type=\"Mains\"} 1\n"
        "node_power_supply_online{power_supply=\"AC\"} 1\n"
        "node_power_supply_info{manufacturer=\"SMP\",power_supply=\"BAT0\",status=\"Discharging\","
        "type=\"Battery\"} 1\n"
        "node_power_supply_capacity{power_supply=\"BAT0\"} 73\n"
        "node_power_supply_power_watt{power_supply=\"BAT0\"} 9.782\n"
        "node_power_supply_energy_watthour{power_supply=\"BAT0\"} 37.856\n"
        "node_power_supply_info{power_supply=\"BAT1\",status=\"Charging\",type=\"Battery\"} 1\n"
        "node_power_supply_current_ampere{power_supply=\"BAT1\"} 1.652\n"
        "node_power_supply_voltage_volt{power_supply=\"BAT1\"} 12.5\n"
        "node_power_supply_charge_ampere{power_supply=\"BAT1\"} 1.805\n"
        "node_power_supply_charge_full{power_supply=\"BAT1\"} 4.012\n"
        // A figure of a supply node_exporter gives no type for is no supply.
        "node_power_supply_capacity{power_supply=\"hid-1\"} 20\n"));
    QVERIFY(power);
    QCOMPARE(power->supplies.size(), 3u);
    QVERIFY(!power->mainsOnly());
    const PowerSupply& bat0 = power->supplies[1];
    // With two batteries in the reply, the first listed is the one given, again as a pointer into
    // supplies.
    QCOMPARE(power->battery(), &bat0);
    QCOMPARE(bat0.capacityPercent, 73);
    QCOMPARE(bat0.powerMicrowatts, 9782000);
    QCOMPARE(bat0.watts, 9.782);
    // 37.856 Wh at 9.782 W.
    QCOMPARE(bat0.secondsToEmpty, qint64(std::llround(37.856 * 3600 / 9.782)));
    const PowerSupply& bat1 = power->supplies[2];
    // BAT1 has no power figure, so its draw is current times voltage: 1.652 A * 12.5 V = 20.65 W.
    QCOMPARE(bat1.watts, 1.652 * 12.5);
    // Charge still missing over current: 2.207 Ah * 3600 / 1.652 A is about 4809 s.
    QCOMPARE(bat1.secondsToFull, qint64(std::llround((4.012 - 1.805) * 3600 / 1.652)));
    QCOMPARE(power->supplies[0].online, true);
}

void tst_RemoteHardware::cards()
{
    const std::optional<GpuReading> gpu = RemoteGpuPart::reading(PrometheusTextParser::parse(
        "node_drm_card_info{card=\"card0\",vendor=\"amd\"} 1\n"
        "node_drm_gpu_busy_percent{card=\"card0\"} 37\n"
        "node_drm_memory_vram_used_bytes{card=\"card0\"} 1.53239552e+09\n"
        "node_drm_memory_vram_size_bytes{card=\"card0\"} 8.573157376e+09\n"
        "node_drm_gpu_busy_percent{card=\"card1\"} NaN\n"));
    QVERIFY(gpu);
    // Unlike a power supply, a card needs no info line to be listed: card1 is known only from its
    // busy figure.
    QCOMPARE(gpu->cards.size(), 2u);
    QCOMPARE(gpu->cards[0].busyPercent, 37);
    QCOMPARE(gpu->cards[0].vramUsedBytes, 1532395520);
    QCOMPARE(gpu->cards[0].vramTotalBytes, 8573157376);
    // NaN leaves the figure without a value, so an unknown load is not shown as an idle card.
    QVERIFY(!gpu->cards[1].busyPercent);
    QVERIFY(!gpu->cards[1].vramTotalBytes);
}

void tst_RemoteHardware::aReplyWithoutThemHasNone()
{
    const NodeReading r = PrometheusTextParser::parse("node_memory_MemTotal_bytes 8e+09\n");
    // What is expected is a reading that is present with empty lists, not an empty optional, which
    // could not be dereferenced here.
    QVERIFY(RemoteHeatPart::reading(r)->sensors.empty());
    QVERIFY(RemoteHeatPart::reading(r)->fans.empty());
    QVERIFY(RemoteFrequencyPart::reading(r)->policies.empty());
    QVERIFY(RemotePowerPart::reading(r)->supplies.empty());
    QVERIFY(RemoteGpuPart::reading(r)->cards.empty());
}

// No application object is made, as nothing here waits on an event loop.
QTEST_APPLESS_MAIN(tst_RemoteHardware)
#include "tst_remotehardware.moc"
