// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// One engine of one device ("gfx" of 0000:0a:00.0) over the DRM clients
// that used it: their busy time over the wall time since the last
// reading, each client counted once however many descriptors share it.
struct GpuEngine
{
    QString driver;     // drm-driver
    QString pciAddress; // drm-pdev, or empty
    QString engine;     // the <name> of drm-engine-<name>
    int clients = 0;
    // 0 to 1 (a sum of clients never over the engine's whole time); none at
    // the first reading, which has nothing to compare with.
    std::optional<double> busyShare;
};
