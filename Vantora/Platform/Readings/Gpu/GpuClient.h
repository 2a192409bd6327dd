// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

// One DRM client (a drm-client-id of one driver) and the process whose
// descriptor was read for it, with each engine's busy share since the
// last reading (0 to 1; none at its first reading).
struct GpuClient
{
    qint64 pid = 0;
    quint64 clientId = 0;
    QString driver;
    QString pciAddress;
    std::vector<std::pair<QString, std::optional<double>>> engines;
};
