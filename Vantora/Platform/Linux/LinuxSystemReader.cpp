#include "LinuxSystemReader.h"

#include "FileSystemQuery.h"
#include "InterfaceCounterTable.h"
#include "MemInfoParser.h"
#include "ProcFile.h"
#include "ProcStatParser.h"

#include <ifaddrs.h>
#include <memory>
#include <unistd.h>

std::unique_ptr<SystemReader> SystemReader::forThisSystem()
{
    return std::make_unique<LinuxSystemReader>();
}

std::optional<std::vector<ProcessorTicks>> LinuxSystemReader::processorTicks()
{
    ProcFile::Text text;
    if (!m_stat.read(text))
        return std::nullopt;
    return ProcStatParser::parse(QByteArrayView(text.constData(), text.size()));
}

std::optional<MemoryReading> LinuxSystemReader::memory()
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return std::nullopt;
    ProcFile::Text text;
    if (!m_meminfo.read(text))
        return std::nullopt;
    return MemInfoParser::parse(QByteArrayView(text.constData(), text.size()),
                                static_cast<quint64>(pageSize));
}

DiskReading LinuxSystemReader::rootFileSystem()
{
    return FileSystemQuery::sizesOf("/");
}

InterfaceCounters LinuxSystemReader::networkCounters()
{
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return {}; // no list, nothing to release
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> list(first, ::freeifaddrs);
    return InterfaceCounterTable::fromInterfaceList(list.get());
}
