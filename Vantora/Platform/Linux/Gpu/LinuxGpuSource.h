// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GpuReader.h"
#include "GpuSource.h"

#include <mutex>

// The DRM cards under a tree shaped like /sys and their clients' fdinfo
// under one shaped like /proc (GpuReader). Any thread may call it, one call
// at a time.
class LinuxGpuSource : public GpuSource
{
public:
    LinuxGpuSource(const QString& sysRoot, const QString& procRoot) : m_reader(sysRoot, procRoot)
    {
        m_reader.watchClients(false);
    }

    Reading<GpuReading> gpu(std::chrono::nanoseconds now) override
    {
        const std::lock_guard lock(m_mutex);
        return m_reader.read(now);
    }
    void watchClients(bool watched) override
    {
        const std::lock_guard lock(m_mutex);
        m_reader.watchClients(watched);
    }

private:
    std::mutex m_mutex;
    GpuReader m_reader; // under m_mutex
};
