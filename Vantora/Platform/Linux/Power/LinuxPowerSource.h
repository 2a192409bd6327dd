#pragma once

#include "PowerSource.h"
#include "PowerSupplyReader.h"

#include <mutex>

// The power supplies under a tree shaped like /sys (PowerSupplyReader). Any
// thread may call it, one call at a time.
class LinuxPowerSource : public PowerSource
{
public:
    explicit LinuxPowerSource(const QString& sysRoot) : m_reader(sysRoot) {}

    Reading<PowerReading> power() override
    {
        const std::lock_guard lock(m_mutex);
        return m_reader.read();
    }

private:
    std::mutex m_mutex;
    PowerSupplyReader m_reader; // under m_mutex
};
