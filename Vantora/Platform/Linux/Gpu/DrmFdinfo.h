// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

// What a DRM file descriptor's fdinfo says of its client: the driver, the
// client's id (shared by every descriptor of one open of the device) and
// each engine's busy time in ns with the number of such engines.
struct DrmFdinfo
{
    struct Engine
    {
        QByteArray name; // "gfx", "render", "video-enhance"
        quint64 nanoseconds = 0;
        quint32 capacity = 1; // drm-engine-capacity-<name>, 1 unless given
        friend bool operator==(const Engine&, const Engine&) = default;
    };
    QByteArray driver;
    QByteArray pciAddress; // drm-pdev, or empty
    quint64 clientId = 0;
    std::vector<Engine> engines;

    friend bool operator==(const DrmFdinfo&, const DrmFdinfo&) = default;
};
