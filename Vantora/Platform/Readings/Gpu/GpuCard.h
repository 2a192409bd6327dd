// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One DRM card (/sys/class/drm/cardN) and the figures its driver gives in
// sysfs without a scan: amdgpu's busy share, video memory and, from the
// card's hwmon, its power. Another driver's card has only its names, its
// figures failures marked absent.
struct GpuCard
{
    QString card;                          // "card0"
    QString driver;                        // "amdgpu", "i915", or empty when sysfs does not say
    QString pciAddress;                    // "0000:0a:00.0", what fdinfo's drm-pdev names, or empty
    Reading<int> busyPercent;              // gpu_busy_percent
    Reading<qint64> vramUsedBytes;         // mem_info_vram_used
    Reading<qint64> vramTotalBytes;        // mem_info_vram_total
    std::optional<qint64> powerMicrowatts; // hwmon power1_average, else power1_input
};
