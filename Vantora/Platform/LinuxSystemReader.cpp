/*
 * Answers without reading the system: nothing for processors and memory, default-made results for
 * the disk and the network.
 */
#include "LinuxSystemReader.h"

// Placeholder until the /proc parsers land.
std::optional<std::vector<ProcessorTicks>> LinuxSystemReader::processorTicks()
{
    return std::nullopt;
}

std::optional<MemoryReading> LinuxSystemReader::memory()
{
    return std::nullopt;
}

DiskReading LinuxSystemReader::rootFileSystem()
{
    return {};
}

InterfaceCounters LinuxSystemReader::networkCounters()
{
    return {};
}
