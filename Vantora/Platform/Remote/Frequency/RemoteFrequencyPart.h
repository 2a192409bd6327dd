// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FrequencyReading.h"
#include "RemotePart.h"

#include <optional>

// Another machine's processors' clock: node_cpu_scaling_frequency_hertz by
// processor, each a policy of its own (node_exporter gives the processors'
// figures, not the policies').
class RemoteFrequencyPart : public RemotePart
{
public:
    QLatin1String families() const override;
    QLatin1String collectors() const override { return QLatin1String("cpufreq"); }
    bool reads(QByteArrayView name) const override;
    std::unique_ptr<Gathering> gathering() const override;
    std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const override;
    void fillPast(const NodeReading& reading, PastReading& past) const override;

    // The reply's clocks, by processor number; no policy when it has none.
    static std::optional<FrequencyReading> reading(const NodeReading& reply);
};
