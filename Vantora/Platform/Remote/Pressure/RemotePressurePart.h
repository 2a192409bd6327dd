// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PressureReading.h"
#include "PressureSeconds.h"
#include "RemotePart.h"

#include <optional>

// Another machine's pressure: node_pressure_*_seconds_total, the reply's
// PressureSeconds part.
class RemotePressurePart : public RemotePart
{
public:
    QLatin1String families() const override;
    QLatin1String collectors() const override { return QLatin1String("pressure"); }
    bool reads(QByteArrayView name) const override;
    std::unique_ptr<Gathering> gathering() const override;
    std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const override;
    void fillPast(const NodeReading& reading, PastReading& past) const override;

    // The reply's stall times in microseconds, as the kernel counts them;
    // nothing unless all three resources have them.
    static std::optional<PressureReading> reading(const NodeReading& reply);
};
