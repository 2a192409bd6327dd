// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GroupReading.h"

#include <QByteArrayView>
#include <QList>

#include <chrono>

// The groups of processes in a reply of prometheus-process-exporter, in
// Prometheus' text exposition format, each read at `readAt`:
//
//   namedprocess_namegroup_cpu_seconds_total{groupname,mode}  summed over mode
//   namedprocess_namegroup_memory_bytes{groupname,memtype="resident"}
//   namedprocess_namegroup_read_bytes_total{groupname}
//   namedprocess_namegroup_write_bytes_total{groupname}
//
// one Process group a groupname, keyed "exporter:<name>", in the reply's
// order. The exporter keeps no stall times: those are absent. Every other
// line, malformed ones included, is passed over; at most maxGroups groups.
namespace ProcessExporterParser {

inline constexpr qsizetype maxGroups = 4096;

QList<GroupReading> parse(QByteArrayView text, std::chrono::steady_clock::time_point readAt);

} // namespace ProcessExporterParser
