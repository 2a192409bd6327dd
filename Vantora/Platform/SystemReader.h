#pragma once

#include "ByteCounters.h"
#include "DiskReading.h"
#include "MemoryReading.h"
#include "ProcessorTicks.h"
#include "TimedInterfaceCounters.h"

#include <memory>
#include <optional>
#include <vector>

// The operating-system readings that the monitor samples. A reading that
// fails is an empty result; none of them throws.
//
// processorTicks(), memory() and rootFileSystem() are called on the main
// thread; networkCounters() on the monitor's background thread, so an
// implementation must allow it to run beside the others.
class SystemReader
{
public:
    virtual ~SystemReader() = default;

    // The readings of the system the program was built for.
    static std::unique_ptr<SystemReader> forThisSystem();

    // Per-processor tick counters in a stable processor order, or nothing.
    virtual std::optional<std::vector<ProcessorTicks>> processorTicks() = 0;
    // Physical memory and page counts, or nothing.
    virtual std::optional<MemoryReading> memory() = 0;
    // Size, free and available space of the file system that holds "/".
    virtual DiskReading rootFileSystem() = 0;
    // Cumulative byte counters per interface; empty when they can't be listed.
    virtual InterfaceCounters networkCounters() = 0;
    // The same with the time they were taken at, when that is not the time
    // of the call. Rates are worked out over the time between two takings;
    // counters taken at the same time as the previous ones are no new
    // reading. Same thread as networkCounters().
    virtual TimedInterfaceCounters timedNetworkCounters() { return {networkCounters(), {}}; }
};
