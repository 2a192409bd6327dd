// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GpuCard.h"
#include "GpuClient.h"
#include "GpuEngine.h"

#include <vector>

// The machine's DRM cards (by number) and their clients' engines (by
// driver, device and engine name).
struct GpuReading
{
    std::vector<GpuCard> cards;
    std::vector<GpuEngine> engines;
    std::vector<GpuClient> clients;
};
