// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DeviceBytes.h"
#include "DiskCounters.h"
#include "RemotePart.h"

#include <optional>

// Another machine's disk activity: node_disk_{read,written}_bytes_total by
// device, the reply's DeviceBytesByName part. A reply naming more than
// PrometheusTextParser::maxDevices disks has no figures.
class RemoteDiskActivityPart : public RemotePart
{
public:
    QLatin1String families() const override;
    QLatin1String collectors() const override { return QLatin1String("diskstats"); }
    bool reads(QByteArrayView name) const override;
    std::unique_ptr<Gathering> gathering() const override;
    std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const override;
    void fillPast(const NodeReading& reading, PastReading& past) const override;

    // The reply's disks' counters as this machine's readings give them;
    // nothing without any disk.
    static std::optional<DiskCounters> counters(const NodeReading& reply);
};
