// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CpuFrequencyReader.h"
#include "FrequencySource.h"
#include "SparseReading.h"

#include <mutex>

// The cpufreq policies under a tree shaped like /sys (CpuFrequencyReader),
// read at one call in five: a clock policy's figure moves slowly, and the
// calls between give the last figures again. Any thread may call it, one
// call at a time.
class LinuxFrequencySource : public FrequencySource
{
public:
    explicit LinuxFrequencySource(const QString& sysRoot) : m_reader(sysRoot) {}

    Reading<FrequencyReading> frequency() override
    {
        const std::lock_guard lock(m_mutex);
        return m_sparse.take([this] { return m_reader.read(); });
    }

private:
    std::mutex m_mutex;
    CpuFrequencyReader m_reader;                 // under m_mutex
    SparseReading<FrequencyReading> m_sparse{5}; // under m_mutex
};
