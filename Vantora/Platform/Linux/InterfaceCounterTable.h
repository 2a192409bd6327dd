#pragma once

#include "ByteCounters.h"

struct ifaddrs;
struct rtnl_link_stats;

// Gathers the byte counters of the interface list into one entry per
// interface name. The loopback names "lo" and "lo0" are left out, compared
// whole and case-sensitively; nothing else is (no flag, family or type
// checks). Entries of the same name add up; each 32-bit counter is taken as
// it is, so one that wrapped reads small again.
class InterfaceCounterTable
{
public:
    // One entry: its name (may be null) and its link statistics (null when
    // the entry carries none). Entries without either are skipped.
    void add(const char* name, const rtnl_link_stats* stats);
    // The counters gathered so far; the table is empty afterwards.
    InterfaceCounters take();

    // The counters of a getifaddrs() list: its link entries (those that
    // carry statistics), whether or not they have a hardware address.
    static InterfaceCounters fromInterfaceList(const ifaddrs* first);

private:
    InterfaceCounters m_counters;
};
