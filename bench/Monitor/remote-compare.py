#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares what monitor_probe printed for this computer, through its
node_exporter and through a Prometheus server, over the seconds that all
three cover (remote-check.sh runs it).

    remote-compare.py LOCAL NODE PROMETHEUS STORE OFFSET [INTERFACE [STEP]]

LOCAL, NODE, PROMETHEUS: the probes' output. STORE: the server's own samples
of the instance's memory and "/" (an /api/v1/query answer of a range
selector, every sample with its scrape time). OFFSET: the wall clock less the
monotonic clock, in seconds, to find a reading's scrape in the store.
INTERFACE: the link whose upload is compared (vrc-a). STEP: the seconds
that the load stays on and off, in step on the monotonic clock.

Each pass line ends "| reading K at T busy B total N | network at T ...".
A figure shown for reading K covers the time from reading K-1 to reading
K, so the processor load and the upload rate are compared as the time-
weighted means of the figures shown over one interval [A, B] that every
path has readings around, not pass by pass: the passes of the three are
taken at different moments and the remote ones a pass or a scrape later.
A and B lie halfway through a step of the load, so that the readings
around them (a second or two apart) see no step: a figure that covers a
step is a mean of both sides, which no path can split the same way.
Memory and "/" are compared scrape by scrape: every figure shown through
Prometheus must be the very bytes of the scrape it came from, and through
node_exporter each reading is set beside this computer's nearest one.

Prints the figures and "within the limits" or what is outside; exits 1
when something is.
"""

import bisect
import json
import math
import re
import sys

CPU_POINTS = 2.0
NETWORK_PERCENT = 2.0

LINE = re.compile(
    r"cpu ([\d.]+) \[.*mem used (\d+) .*disk used (\d+) .*net rx \d+ tx \d+ B/s(.*?) \|"
    r".*\| reading (\d+) at ([\d.]+) busy (\d+) total (\d+) \| network at ([\d.]+)")


def read_probe(path, interface):
    """The readings (at, cpu, busy, total, memory, disk) each once, the
    network readings (at, upload rate) each once, and the readings that
    came twice with one time (a reply counted as two)."""
    readings, uploads, twice = [], [], 0
    last_count, last_net = 0, None
    for line in open(path):
        m = LINE.search(line)
        if not m:
            continue
        count, at = int(m.group(5)), float(m.group(6))
        if count != last_count:
            if readings and at <= readings[-1][0]:
                twice += 1
            else:
                readings.append((at, float(m.group(1)), int(m.group(7)), int(m.group(8)),
                                 int(m.group(2)), int(m.group(3))))
            last_count = count
        net_at = float(m.group(9))
        if net_at != last_net:
            rates = dict(re.findall(r" (\S+?):\d+/(\d+)", m.group(4)))
            uploads.append((net_at, int(rates.get(interface, 0))))
            last_net = net_at
    return readings, uploads, twice


def weighted_mean(points, start, end):
    """The mean over [start, end] of figures that each cover the time since
    the point before: points [(at, figure)], the first only a start."""
    total = 0.0
    for (a, _), (b, figure) in zip(points, points[1:]):
        overlap = min(b, end) - max(a, start)
        if overlap > 0:
            total += figure * overlap
    return total / (end - start)


def counted_share(readings, start, end):
    """The busy share over [start, end] from the tick counters, each
    interpolated in time between the readings around the ends."""
    times = [r[0] for r in readings]

    def at(t, i):
        k = max(1, min(bisect.bisect_left(times, t), len(times) - 1))
        (t0, v0), (t1, v1) = (times[k - 1], readings[k - 1][i]), (times[k], readings[k][i])
        return v0 + (v1 - v0) * (t - t0) / (t1 - t0)

    busy = at(end, 2) - at(start, 2)
    total = at(end, 3) - at(start, 3)
    return 100.0 * busy / total if total > 0 else float("nan")


def store_figures(path):
    """Scrape time (ms) to (memory used, "/" used), as the monitor works
    them out: memory less what is available, "/" less its free blocks."""
    series = {}
    for item in json.load(open(path))["data"]["result"]:
        name = item["metric"]["__name__"]
        for t, v in item["values"]:
            series.setdefault(name, {})[round(t * 1000)] = int(float(v))
    figures = {}
    memory = series.get("node_memory_MemTotal_bytes", {})
    for ms, total in memory.items():
        try:
            available = max(series["node_memory_MemAvailable_bytes"][ms],
                            series["node_memory_MemFree_bytes"][ms])
            disk = (series["node_filesystem_size_bytes"][ms] -
                    series["node_filesystem_free_bytes"][ms])
        except KeyError:
            continue
        figures[ms] = (total - available, disk)
    return figures


def main():
    local_path, node_path, prom_path, store_path, offset = sys.argv[1:6]
    interface = sys.argv[6] if len(sys.argv) > 6 else "vrc-a"
    step = float(sys.argv[7]) if len(sys.argv) > 7 else 0.0
    offset = float(offset)
    paths = {"this computer": read_probe(local_path, interface),
             "node_exporter": read_probe(node_path, interface),
             "prometheus": read_probe(prom_path, interface)}
    for name, (readings, uploads, _) in paths.items():
        if len(readings) < 4 or len(uploads) < 4:
            print(f"{name}: only {len(readings)} readings; nothing to compare")
            return 1
    # From the second reading of the path that started last (the first one
    # only starts the counting) to the last of the one that stopped first.
    start = max(max(r[1][0], u[1][0]) for r, u, _ in paths.values())
    end = min(min(r[-1][0], u[-1][0]) for r, u, _ in paths.values())
    if step:
        start = (math.ceil(start / step - 0.5) + 0.5) * step
        end = (math.floor(end / step - 0.5) + 0.5) * step
    if end - start < 5:
        print(f"the paths share only {end - start:.1f} s; nothing to compare")
        return 1

    figures = {}
    for name, (readings, uploads, twice) in paths.items():
        cpu = weighted_mean([(r[0], r[1]) for r in readings], start, end)
        counted = counted_share(readings, start, end)
        upload = weighted_mean(uploads, start, end)
        inside = [r for r in readings if start <= r[0] <= end]
        figures[name] = (cpu, counted, upload, inside, twice)

    print(f"over the same {end - start:.1f} s (monotonic {start:.3f} to {end:.3f})")
    print(f"{'source':<14} {'readings':>8} {'cpu %':>7} {'counted %':>9} "
          f"{'memory used B':>15} {'disk used B':>15} {'upload B/s':>12}")
    for name, (cpu, counted, upload, inside, _) in figures.items():
        memory = sum(r[4] for r in inside) / len(inside)
        disk = sum(r[5] for r in inside) / len(inside)
        print(f"{name:<14} {len(inside):>8} {cpu:>7.2f} {counted:>9.2f} "
              f"{memory:>15.0f} {disk:>15.0f} {upload:>12.0f}")

    ok = True
    local_cpu, _, local_upload, local_inside, _ = figures["this computer"]
    for name in ("node_exporter", "prometheus"):
        cpu, _, upload, inside, twice = figures[name]
        cpu_off = cpu - local_cpu
        upload_off = 100.0 * (upload - local_upload) / local_upload if local_upload else float("inf")
        print(f"{name}: cpu {cpu_off:+.2f} points, upload {upload_off:+.2f} % from this "
              f"computer's; {twice} readings shown twice")
        ok &= abs(cpu_off) <= CPU_POINTS and abs(upload_off) <= NETWORK_PERCENT and twice == 0
        # Both are read once a second, as this computer is: a path that
        # falls behind shows old figures however well they average.
        if len(inside) < 0.9 * len(local_inside):
            print(f"{name}: only {len(inside)} new readings where this computer had "
                  f"{len(local_inside)}")
            ok = False

    # Through Prometheus: each figure is the scrape's, to the byte.
    store = store_figures(store_path)
    prom = figures["prometheus"][3]
    matched = mismatched = 0
    worst = (0, 0)
    for at, _, _, _, memory, disk in prom:
        scrape = min(store, key=lambda ms: abs(ms - (at + offset) * 1000), default=None)
        if scrape is None or abs(scrape - (at + offset) * 1000) > 100:
            continue
        matched += 1
        want = store[scrape]
        if (memory, disk) != want:
            mismatched += 1
            worst = max(worst, (abs(memory - want[0]), abs(disk - want[1])))
    print(f"prometheus: {matched} of {len(prom)} readings found in the server's samples, "
          f"{mismatched} differ from their scrape (worst by {worst[0]} B of memory, "
          f"{worst[1]} B of \"/\")")
    ok &= matched >= len(prom) - 1 and mismatched == 0

    # Through node_exporter: beside this computer's reading nearest in time;
    # what is left is what the memory did in between.
    local_times = [r[0] for r in local_inside]
    gaps, memory_off, disk_off = [], [], []
    for at, _, _, _, memory, disk in figures["node_exporter"][3]:
        k = bisect.bisect_left(local_times, at)
        near = min((i for i in (k - 1, k) if 0 <= i < len(local_times)),
                   key=lambda i: abs(local_times[i] - at))
        gaps.append(abs(local_times[near] - at))
        memory_off.append(abs(memory - local_inside[near][4]))
        disk_off.append(abs(disk - local_inside[near][5]))
    used = sum(r[4] for r in local_inside) / len(local_inside)
    mean = lambda values: sum(values) / len(values)
    print(f"node_exporter: memory {mean(memory_off):.0f} B ({100 * mean(memory_off) / used:.2f} %) "
          f"from this computer's nearest reading on average (at most {max(memory_off)} B), "
          f"\"/\" {mean(disk_off):.0f} B (at most {max(disk_off)} B); the readings "
          f"{1000 * mean(gaps):.0f} ms apart on average")

    print("within the limits" if ok else "OUTSIDE the limits")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
