// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HeatReading.h"
#include "RemotePart.h"

#include <optional>

// Another machine's temperatures and fans: node_hwmon_temp_celsius,
// node_hwmon_temp_crit_celsius and node_hwmon_fan_rpm by chip and sensor,
// named through node_hwmon_chip_names and node_hwmon_sensor_label, and
// node_thermal_zone_temp for the zones whose type no chip is named after.
// A sensor is named and keyed as this machine's are, the chip's device as
// node_exporter names it ("pci0000:00_0000:00:18_3") standing for its path.
class RemoteHeatPart : public RemotePart
{
public:
    QLatin1String families() const override;
    QLatin1String collectors() const override { return QLatin1String("hwmon thermal_zone"); }
    bool reads(QByteArrayView name) const override;
    std::unique_ptr<Gathering> gathering() const override;
    std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const override;
    void fillPast(const NodeReading& reading, PastReading& past) const override;

    // The reply's sensors and fans; none (an empty reading) when it has
    // none of the families.
    static std::optional<HeatReading> reading(const NodeReading& reply);
};
