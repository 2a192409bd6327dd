// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PowerSource.h"
#include "PowerSupplyReader.h"
#include "SparseReading.h"

#include <mutex>

// The power supplies under a tree shaped like /sys (PowerSupplyReader), read
// at one call in five: a battery's charge and draw move slowly, and the
// calls between give the last figures again. Any thread may call it, one
// call at a time.
class LinuxPowerSource : public PowerSource
{
public:
    explicit LinuxPowerSource(const QString& sysRoot) : m_reader(sysRoot) {}

    Reading<PowerReading> power() override
    {
        const std::lock_guard lock(m_mutex);
        return m_sparse.take([this] { return m_reader.read(); });
    }

private:
    std::mutex m_mutex;
    PowerSupplyReader m_reader;              // under m_mutex
    SparseReading<PowerReading> m_sparse{5}; // under m_mutex
};
