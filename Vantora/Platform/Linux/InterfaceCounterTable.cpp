#include "InterfaceCounterTable.h"

#include <cstring>
#include <ifaddrs.h>
#include <linux/if_link.h>
#include <sys/socket.h>
#include <utility>

namespace {

bool isLoopbackName(const char* name)
{
    return std::strcmp(name, "lo") == 0 || std::strcmp(name, "lo0") == 0;
}

} // namespace

void InterfaceCounterTable::add(const char* name, const rtnl_link_stats* stats)
{
    if (!name || !*name || !stats || isLoopbackName(name))
        return;
    ByteCounters& counters = m_counters[QString::fromUtf8(name)];
    counters.rx += stats->rx_bytes;
    counters.tx += stats->tx_bytes;
}

InterfaceCounters InterfaceCounterTable::take()
{
    return std::exchange(m_counters, {});
}

InterfaceCounters InterfaceCounterTable::fromInterfaceList(const ifaddrs* first)
{
    InterfaceCounterTable table;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // Only link (AF_PACKET) entries carry a struct rtnl_link_stats.
        // Links without a hardware address (tun, WireGuard) come with no
        // address at all, so a missing one still counts as a link.
        if (entry->ifa_addr && entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        table.add(entry->ifa_name, static_cast<const rtnl_link_stats*>(entry->ifa_data));
    }
    return table.take();
}
