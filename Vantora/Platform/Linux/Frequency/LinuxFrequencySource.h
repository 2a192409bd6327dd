#pragma once

#include "CpuFrequencyReader.h"
#include "FrequencySource.h"

#include <mutex>

// The cpufreq policies under a tree shaped like /sys (CpuFrequencyReader).
// Any thread may call it, one call at a time.
class LinuxFrequencySource : public FrequencySource
{
public:
    explicit LinuxFrequencySource(const QString& sysRoot) : m_reader(sysRoot) {}

    Reading<FrequencyReading> frequency() override
    {
        const std::lock_guard lock(m_mutex);
        return m_reader.read();
    }

private:
    std::mutex m_mutex;
    CpuFrequencyReader m_reader; // under m_mutex
};
