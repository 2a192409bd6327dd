// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PowerReading.h"
#include "RemotePart.h"

#include <optional>

// Another machine's power supplies: node_power_supply_info's type and
// status labels and node_power_supply_* figures by supply (capacity,
// power_watt, current_ampere, voltage_volt, energy_watthour, energy_full,
// charge_ampere, charge_full, online, present), in the kernel's units, the
// draw and time left worked out as this machine's are.
class RemotePowerPart : public RemotePart
{
public:
    QLatin1String families() const override;
    QLatin1String collectors() const override { return QLatin1String("powersupplyclass"); }
    bool reads(QByteArrayView name) const override;
    std::unique_ptr<Gathering> gathering() const override;
    std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const override;
    void fillPast(const NodeReading& reading, PastReading& past) const override;

    // The reply's supplies by name; none when it has none.
    static std::optional<PowerReading> reading(const NodeReading& reply);
};
