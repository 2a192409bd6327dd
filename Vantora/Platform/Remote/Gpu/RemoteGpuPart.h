// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GpuReading.h"
#include "RemotePart.h"

#include <optional>

// Another machine's graphics cards where node_exporter's drm collector is
// on: node_drm_gpu_busy_percent and node_drm_memory_vram_{used,size}_bytes
// by card, node_drm_card_info for the card's list. node_exporter reads
// every card as amdgpu's and gives no client's use, so the figures are the
// driver's own alone.
class RemoteGpuPart : public RemotePart
{
public:
    QLatin1String families() const override;
    QLatin1String collectors() const override { return QLatin1String(""); }
    QLatin1String optionalCollectors() const override { return QLatin1String("drm"); }
    bool reads(QByteArrayView name) const override;
    std::unique_ptr<Gathering> gathering() const override;
    std::shared_ptr<ReadingSource> sourceFor(const RemoteSystemReader& reader) const override;
    void fillPast(const NodeReading& reading, PastReading& past) const override;

    // The reply's cards by name; none when it has none.
    static std::optional<GpuReading> reading(const NodeReading& reply);
};
