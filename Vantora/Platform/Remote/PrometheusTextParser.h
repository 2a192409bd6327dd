#pragma once

#include "NodeReading.h"

#include <QByteArrayView>

// Reads the metrics that Vantora shows from a node_exporter reply in
// Prometheus' text exposition format (version 0.0.4):
//
//   node_cpu_seconds_total{cpu,mode}       processor ticks, as /proc/stat's,
//                                          by number (a gap is an offline one)
//   node_memory_{MemTotal,MemFree,MemAvailable,Inactive,SwapTotal,SwapFree}_bytes
//   node_filesystem_{size,free,avail}_bytes{mountpoint="/"}
//   node_network_{receive,transmit}_bytes_total{device}
//   node_disk_{read,written}_bytes_total{device}
//   node_pressure_*_seconds_total
//
// Every other line, comments and malformed lines included, is passed over,
// so one bad line costs only its own figure. Any input gives a result.
class PrometheusTextParser
{
public:
    // node_exporter reports processor time in seconds of the kernel's
    // 100 Hz user tick; times this gives back /proc/stat's counters.
    static constexpr int ticksPerSecond = 100;

    static NodeReading parse(QByteArrayView text);
};
