// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HeatSource.h"
#include "HwmonReader.h"

#include <mutex>

// The temperatures and fans of hwmon and the thermal zones under a tree
// shaped like /sys (HwmonReader). Any thread may call it, one call at a
// time.
class LinuxHeatSource : public HeatSource
{
public:
    explicit LinuxHeatSource(const QString& sysRoot) : m_reader(sysRoot) {}

    Reading<HeatReading> heat() override
    {
        const std::lock_guard lock(m_mutex);
        return m_reader.read();
    }
    // The others once in 5 readings: every 5 s.
    void followOnly(const QStringList& keys) override
    {
        const std::lock_guard lock(m_mutex);
        m_reader.followOnly(keys, 5);
    }

private:
    std::mutex m_mutex;
    HwmonReader m_reader; // under m_mutex
};
