// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DrmFdinfo.h"

#include <QByteArrayView>

#include <optional>

// Reads /proc/PID/fdinfo/FD of a DRM descriptor: "key:<blanks>value" lines,
// of which drm-driver, drm-client-id, drm-pdev, drm-engine-<name>
// ("<ns> ns") and drm-engine-capacity-<name> are kept.
class DrmFdinfoParser
{
public:
    // Nothing when the text is cut short (no final newline), or has no
    // drm-driver or no drm-client-id (not a DRM client). An engine line
    // whose figure is not "<number> ns" is left out.
    static std::optional<DrmFdinfo> parse(QByteArrayView text);
};
