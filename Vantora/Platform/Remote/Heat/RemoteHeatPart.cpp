// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteHeatPart.h"

#include "HeatSource.h"
#include "NodeReading.h"
#include "PastReading.h"
#include "RemoteSystemReader.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

// At most this many sensors and fans in one reply: more than any host has.
constexpr std::size_t maxSensors = 4096;

using ChipSensor = std::pair<QByteArray, QByteArray>;

// hwmon's numbered files sort by their number ("temp2" before "temp10").
struct BySensorNumber
{
    // Orders by chip, then by length, then by bytes. Length stands in for the number as long as
    // the names differ in their digits alone and have no leading zeros.
    bool operator()(const ChipSensor& a, const ChipSensor& b) const
    {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second.size() != b.second.size())
            return a.second.size() < b.second.size();
        return a.second < b.second;
    }
};

// A thermal zone as it came, held until finish() because whether it is shown depends on the chips
// found in the whole reply.
struct Zone
{
    QString type;
    QString zone;
    double celsius = 0.0;
};

// Gathers a reply's temperatures, limits, fans and names apart, as a name may come after the
// figure it belongs to, and joins them in finish() by chip and sensor. A repeated sample replaces
// the earlier one in the maps, while zones are simply appended.
class HeatGathering : public RemotePart::Gathering
{
public:
    QString take(const ScrapeSample& s) override
    {
        // Counts every sample handed in, names, labels and limits included, not just sensors: 4096
        // pass and the next is refused.
        if (m_count++ >= maxSensors)
            return QStringLiteral("sensors");
        if (s.name == "node_thermal_zone_temp") {
            if (s.labels.type && s.labels.zone)
                m_zones.push_back({QString::fromUtf8(*s.labels.type),
                                   QString::fromUtf8(*s.labels.zone), s.value});
            return {};
        }
        if (!s.labels.chip)
            return {};
        const QByteArray chip = s.labels.chip->toByteArray();
        // Tested before the sensor label is required, because a chip's name belongs to the whole
        // chip and comes without one.
        if (s.name == "node_hwmon_chip_names") {
            if (s.labels.chipName)
                m_chipNames[chip] = QString::fromUtf8(*s.labels.chipName);
            return {};
        }
        if (!s.labels.sensor)
            return {};
        // The labels are views, so the key takes copies that do not depend on the reply's text.
        const ChipSensor key{chip, s.labels.sensor->toByteArray()};
        if (s.name == "node_hwmon_sensor_label") {
            if (s.labels.label)
                m_labels[key] = QString::fromUtf8(*s.labels.label);
        } else if (s.name == "node_hwmon_temp_celsius") {
            m_temps[key] = s.value;
        } else if (s.name == "node_hwmon_temp_crit_celsius") {
            m_crits[key] = s.value;
        } else if (s.name == "node_hwmon_fan_rpm") {
            m_fans[key] = s.value;
        }
        return {};
    }

    void finish(NodeReading& reading) override
    {
        HeatReading heat;
        QStringList chipNames;
        // Falls back to the chip label itself when the reply gave the chip no name.
        const auto chipOf = [&](const QByteArray& chip) {
            const auto it = m_chipNames.find(chip);
            return it != m_chipNames.end() ? it->second : QString::fromUtf8(chip);
        };
        // Falls back to the sensor's own name, such as "temp1", when it has no label.
        const auto labelOf = [&](const ChipSensor& key) {
            const auto it = m_labels.find(key);
            return it != m_labels.end() ? it->second : QString::fromUtf8(key.second);
        };
        // llround() has no defined result for NaN or infinity, so those give 0. The readings test
        // for them beforehand; a critical limit does not and becomes 0.
        const auto whole = [](double v) { return std::isfinite(v) ? std::llround(v) : 0ll; };
        for (const auto& [key, celsius] : m_temps) {
            // node_exporter reads a zone's hwmon twin's own "temp" as temp0
            // beside its temp1.
            if (key.first.startsWith("thermal_") && key.second == "temp0")
                continue;
            TemperatureSensor t;
            t.chip = chipOf(key.first);
            t.label = labelOf(key);
            t.devicePath = QString::fromUtf8(key.first);
            // The path in the middle keeps apart two chips of the same name with equally labelled
            // sensors: "nvme|nvme_nvme0|Composite" and "nvme|nvme_nvme1|Composite".
            t.key = t.chip + QLatin1Char('|') + t.devicePath + QLatin1Char('|') + t.label;
            // 45.5 degrees become 45500. The finite test has to stay here, since whole() would
            // turn NaN into a believable 0 degrees.
            t.millidegrees = std::isfinite(celsius)
                                 ? TemperatureSensor::checked(whole(celsius * 1000.0))
                                 : ReadingFailure::failed(QStringLiteral("cannot be true"));
            if (const auto crit = m_crits.find(key); crit != m_crits.end())
                t.criticalMillidegrees = whole(crit->second * 1000.0);
            heat.sensors.push_back(std::move(t));
            // Read from the list because t has been moved from. A chip gets here by giving a
            // temperature that is shown, so a chip with fans alone does not hide a zone below.
            if (!chipNames.contains(heat.sensors.back().chip))
                chipNames.append(heat.sensors.back().chip);
        }
        // Has to follow the loop above, which fills chipNames.
        for (const Zone& z : m_zones) {
            // The kernel gives most zones a hwmon twin named after the
            // zone's type, its dashes as underscores.
            QString twin = z.type;
            // A zone of type "cpu-thermal" is looked for as "cpu_thermal" and left out if that
            // chip is already listed, or the same temperature would show twice.
            twin.replace(QLatin1Char('-'), QLatin1Char('_'));
            if (chipNames.contains(twin))
                continue;
            TemperatureSensor t;
            t.chip = z.type;
            t.label = QStringLiteral("zone ") + z.zone;
            // A zone has no device path, so that place in the key stays empty: "cpu-thermal||zone
            // 0".
            t.key = t.chip + QStringLiteral("||") + t.label;
            t.thermalZone = true;
            t.millidegrees = std::isfinite(z.celsius)
                                 ? TemperatureSensor::checked(whole(z.celsius * 1000.0))
                                 : ReadingFailure::failed(QStringLiteral("cannot be true"));
            heat.sensors.push_back(std::move(t));
        }
        // Fans share the name and label lookups with the temperatures; their sensor names, such as
        // "fan1", keep the entries apart.
        for (const auto& [key, rpm] : m_fans) {
            FanSensor f;
            f.chip = chipOf(key.first);
            f.label = labelOf(key);
            f.devicePath = QString::fromUtf8(key.first);
            f.key = f.chip + QLatin1Char('|') + f.devicePath + QLatin1Char('|') + f.label;
            f.rpm = std::isfinite(rpm) ? FanSensor::checked(whole(rpm))
                                       : ReadingFailure::failed(QStringLiteral("cannot be true"));
            heat.fans.push_back(std::move(f));
        }
        // Set even when nothing was found; heat() and fillPast() tell that case by both lists
        // being empty.
        reading.parts.setPart(std::optional(std::move(heat)));
    }

private:
    std::size_t m_count = 0;
    std::map<QByteArray, QString> m_chipNames;
    std::map<ChipSensor, QString, BySensorNumber> m_labels;
    std::map<ChipSensor, double, BySensorNumber> m_temps;
    std::map<ChipSensor, double, BySensorNumber> m_crits;
    std::map<ChipSensor, double, BySensorNumber> m_fans;
    std::vector<Zone> m_zones;
};

class RemoteHeatSource : public HeatSource
{
public:
    explicit RemoteHeatSource(const RemoteSystemReader& reader) : m_reader(reader) {}

    Reading<HeatReading> heat() override
    {
        Reading<HeatReading> r = m_reader.serveLatest(&RemoteHeatPart::reading, m_served);
        // A machine with fans but no temperatures, or the other way round, still has a reading.
        if (r && r->sensors.empty() && r->fans.empty())
            return ReadingFailure::missing(QStringLiteral("no sensors in the reply"));
        return r;
    }

private:
    const RemoteSystemReader& m_reader;
    std::uint64_t m_served = 0; // under the reader's lock
};

} // namespace

QLatin1String RemoteHeatPart::families() const
{
    return QLatin1String("node_hwmon_temp_celsius|node_hwmon_temp_crit_celsius|node_hwmon_fan_rpm|"
                         "node_hwmon_chip_names|node_hwmon_sensor_label|node_thermal_zone_temp");
}

bool RemoteHeatPart::reads(QByteArrayView name) const
{
    // The same names as in families(), and each has its branch in take(); a new family needs all
    // three.
    return name == "node_hwmon_temp_celsius" || name == "node_hwmon_temp_crit_celsius" ||
           name == "node_hwmon_fan_rpm" || name == "node_hwmon_chip_names" ||
           name == "node_hwmon_sensor_label" || name == "node_thermal_zone_temp";
}

std::unique_ptr<RemotePart::Gathering> RemoteHeatPart::gathering() const
{
    return std::make_unique<HeatGathering>();
}

std::shared_ptr<ReadingSource> RemoteHeatPart::sourceFor(const RemoteSystemReader& reader) const
{
    // The source refers to the reader without owning it, so the reader must live longer.
    return std::make_shared<RemoteHeatSource>(reader);
}

void RemoteHeatPart::fillPast(const NodeReading& reading, PastReading& past) const
{
    std::optional<HeatReading> heat = RemoteHeatPart::reading(reading);
    // An empty reading is dropped, so the past gets no heat part rather than one without sensors.
    if (heat && heat->sensors.empty() && heat->fans.empty())
        heat.reset();
    past.setPart(std::move(heat));
}

std::optional<HeatReading> RemoteHeatPart::reading(const NodeReading& reply)
{
    return reply.parts.part<HeatReading>();
}
