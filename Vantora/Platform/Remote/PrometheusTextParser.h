// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NodeReading.h"

#include <QByteArrayView>

#include <cstddef>

// Reads the metrics that Vantora shows from a node_exporter reply in
// Prometheus' text exposition format (version 0.0.4):
//
//   node_cpu_seconds_total{cpu,mode}       processor ticks, as /proc/stat's,
//                                          by number (a gap is an offline one)
//   node_memory_{MemTotal,MemFree,MemAvailable,Inactive,SwapTotal,SwapFree}_bytes
//   node_filesystem_{size,free,avail}_bytes{mountpoint="/"}
//   node_network_{receive,transmit}_bytes_total{device}
//
// and those that the other resources read (RemoteParts), handed to their
// own code, which puts its record among the reading's parts.
//
// Every other line, comments and malformed lines included, is passed over,
// so one bad line costs only its own figure. Any input gives a result.
//
// What a reply costs is bounded by what a real host has, not by what a
// server may send: one of more than maxSeries samples, or naming more than
// maxDevices interfaces or disks, has no figures, only its problem ("more
// than 200000 series"). node_exporter with its default collectors writes
// about 2,000 samples on a small server and some 30 for each processor and
// each interface: about 30,000 on a host of 1,024 processors, 40,000 on a
// container host of 1,000 virtual links. Each interface kept costs the
// monitor kilobytes of history a second after; 4,096 of them, four times
// the most that the project measures the app with, stay within tens of
// megabytes, and reading 200,000 samples takes some tens of milliseconds.
class PrometheusTextParser
{
public:
    static constexpr qsizetype maxSeries = 200000;
    static constexpr std::size_t maxDevices = 4096;

    // node_exporter reports processor time in seconds of the kernel's
    // 100 Hz user tick; times this gives back /proc/stat's counters.
    static constexpr int ticksPerSecond = 100;

    static NodeReading parse(QByteArrayView text);
};
