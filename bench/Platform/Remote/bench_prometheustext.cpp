// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a node_exporter reply, as a pass on another machine does: the
// captured reply of a 15-processor host, and made-up ones of hosts of 16 to
// 1,024 processors, each processor with the eight times that are read and
// as many lines of families that are not (node_exporter writes some 30 a
// processor: softnet, schedstat, frequencies, guest times).

#include "PrometheusTextParser.h"

#include "BenchmarkMain.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

namespace {

// A file that cannot be opened gives an empty array, which Run reports as an error. The directory
// macro has to be a string literal, as it is joined to the name at compile time.
QByteArray captured()
{
    QFile file(QStringLiteral(VANTORA_FIXTURE_DIR "/node-exporter-1.5-captured"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes 19 lines a processor, 8 of times and 11 of other families, then 15 for the whole host:
// 319 lines for 16 processors, 19,471 for 1,024.
QByteArray madeUp(int processors)
{
    static const char* const modes[] = {"user",   "nice", "system",  "idle",
                                        "iowait", "irq",  "softirq", "steal"};
    static const char* const unread[] = {
        "node_cpu_guest_seconds_total{cpu=\"%1\",mode=\"user\"} 0",
        "node_cpu_guest_seconds_total{cpu=\"%1\",mode=\"nice\"} 0",
        "node_cpu_scaling_frequency_hertz{cpu=\"%1\"} 2.8e+09",
        "node_cpu_scaling_frequency_max_hertz{cpu=\"%1\"} 4.2e+09",
        "node_cpu_scaling_frequency_min_hertz{cpu=\"%1\"} 4e+08",
        "node_schedstat_running_seconds_total{cpu=\"%1\"} 12345.678",
        "node_schedstat_timeslices_total{cpu=\"%1\"} 9.87654321e+08",
        "node_schedstat_waiting_seconds_total{cpu=\"%1\"} 234.567",
        "node_softnet_dropped_total{cpu=\"%1\"} 0",
        "node_softnet_processed_total{cpu=\"%1\"} 1.234567e+06",
        "node_softnet_times_squeezed_total{cpu=\"%1\"} 12"};
    QByteArray text;
    for (int i = 0; i < processors; ++i) {
        const QByteArray cpu = QByteArray::number(i);
        // The bound is the length of modes written out, so a mode added to or taken from the table
        // needs it changed too. Values differ by processor and mode: processor 2's system time (m
        // = 2) is 123460.78.
        for (int m = 0; m < 8; ++m)
            text += "node_cpu_seconds_total{cpu=\"" + cpu + "\",mode=\"" + modes[m] + "\"} " +
                    QByteArray::number(123456.78 + i + m, 'f', 2) + '\n';
        // The replacement is made in a fresh copy of the line, so the pattern keeps its %1 for the
        // next processor.
        for (const char* line : unread)
            text += QByteArray(line).replace("%1", cpu) + '\n';
    }
    // These lines come once however many processors there are, so their share of the text shrinks
    // as the host grows.
    text += "node_memory_MemTotal_bytes 3.3554432e+10\nnode_memory_MemFree_bytes 1.6e+10\n"
            "node_memory_MemAvailable_bytes 2.4e+10\n"
            "node_filesystem_size_bytes{device=\"/dev/vda1\",fstype=\"ext4\",mountpoint=\"/\"} "
            "1e+11\n"
            "node_filesystem_free_bytes{device=\"/dev/vda1\",fstype=\"ext4\",mountpoint=\"/\"} "
            "5e+10\n"
            "node_filesystem_avail_bytes{device=\"/dev/vda1\",fstype=\"ext4\",mountpoint=\"/\"} "
            "4e+10\n"
            "node_network_receive_bytes_total{device=\"eth0\"} 1.23456789e+09\n"
            "node_network_transmit_bytes_total{device=\"eth0\"} 9.87654321e+08\n"
            "node_disk_read_bytes_total{device=\"vda\"} 1.5e+09\n"
            "node_disk_written_bytes_total{device=\"vda\"} 3.8e+09\n"
            "node_pressure_cpu_waiting_seconds_total 10.2\n"
            "node_pressure_io_waiting_seconds_total 2.8\n"
            "node_pressure_io_stalled_seconds_total 2.6\n"
            "node_pressure_memory_waiting_seconds_total 0\n"
            "node_pressure_memory_stalled_seconds_total 0\n";
    return text;
}

void Run(benchmark::State& state, const QByteArray& text)
{
    // Checked before the loop, because parsing an empty text would otherwise be timed and shown as
    // a very fast result.
    if (text.isEmpty()) {
        state.SkipWithError("no reply to read");
        return;
    }
    for (auto _ : state) {
        // The reading is built and destroyed within each iteration, so the time includes freeing
        // what it holds.
        NodeReading reading = PrometheusTextParser::parse(text);
        benchmark::DoNotOptimize(reading);
    }
    // Bytes per second let the captured reply and the made-up ones be compared although their
    // lengths differ.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void Captured(benchmark::State& state)
{
    // The file is read once, as the argument is evaluated, so disk access stays out of the timing.
    Run(state, captured());
}

void Processors(benchmark::State& state)
{
    Run(state, madeUp(static_cast<int>(state.range(0))));
}

} // namespace

BENCHMARK(Captured);
// Gives 16, 64, 256 and 1,024 processors. Each step has four times the processor lines of the one
// before, so time growing much faster than that means the parser does not scale linearly.
BENCHMARK(Processors)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
