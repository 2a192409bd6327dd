// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// Seconds that tasks spent waiting for a resource since boot ("some") and
// that all non-idle tasks stalled at once ("full"), per resource, from
// node_exporter's node_pressure_* families. The CPU has no "full" figure on
// the kernels node_exporter reads it from.
struct PressureSeconds
{
    std::optional<double> cpuWaiting;
    std::optional<double> ioWaiting;
    std::optional<double> ioStalled;
    std::optional<double> memoryWaiting;
    std::optional<double> memoryStalled;

    friend bool operator==(const PressureSeconds&, const PressureSeconds&) = default;
};
