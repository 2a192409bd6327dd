#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Many node_exporter-like targets from one small server: a listening socket
on each of N loopback addresses (127.0.1.1, 127.0.1.2, ...) on one port,
each serving a page of the series the fleet view reads, its figures made up
from the address and the time so that they differ from one target to the
next and change from one scrape to the next.

    fake-targets.py COUNT PORT [SECONDS]

Prints the targets, one "address:port" a line, to stdout once all listen,
then serves until SECONDS have passed (default 3600). Loopback only.
"""

import asyncio
import math
import sys
import time


def address_of(i):
    return "127.0.%d.%d" % (1 + i // 250, 1 + i % 250)


def page(i):
    now = time.time()
    # The processors' busy seconds: a share of 5 % to 95 % a target, wobbling
    # by 5 % over a few minutes; counters that only grow.
    busy = 0.05 + 0.9 * ((i * 37) % 100) / 100.0
    busy_seconds = busy * now - 1.5 * math.cos(now / 30.0 + i) + 1.5
    idle_seconds = now - busy_seconds
    lines = []
    for cpu in range(2):
        lines.append('node_cpu_seconds_total{cpu="%d",mode="idle"} %.3f' % (cpu, idle_seconds * 0.95))
        lines.append('node_cpu_seconds_total{cpu="%d",mode="iowait"} %.3f' % (cpu, idle_seconds * 0.05))
        lines.append('node_cpu_seconds_total{cpu="%d",mode="user"} %.3f' % (cpu, busy_seconds * 0.7))
        lines.append('node_cpu_seconds_total{cpu="%d",mode="system"} %.3f' % (cpu, busy_seconds * 0.3))
    total = 8 * 1024 ** 3
    available = int(total * (0.2 + 0.7 * ((i * 53) % 100) / 100.0))
    lines.append("node_memory_MemTotal_bytes %d" % total)
    lines.append("node_memory_MemAvailable_bytes %d" % available)
    size = 100 * 1024 ** 3
    free = int(size * (0.1 + 0.8 * ((i * 71) % 100) / 100.0))
    for name, value in (("size", size), ("free", free), ("avail", free - 5 * 1024 ** 3 // 100)):
        lines.append('node_filesystem_%s_bytes{device="/dev/vda1",fstype="ext4",mountpoint="/"} %d'
                     % (name, value))
    rate = 1000 * (1 + i % 997)
    for device, scale in (("eth0", 1), ("lo", 50)):
        lines.append('node_network_receive_bytes_total{device="%s"} %d' % (device, now * rate * scale))
        lines.append('node_network_transmit_bytes_total{device="%s"} %d' % (device, now * rate * scale / 4))
    lines.append("node_pressure_cpu_waiting_seconds_total %.3f" % (busy_seconds * 0.1))
    lines.append('node_uname_info{machine="x86_64",nodename="fake-%04d",release="6.1.0",'
                 'sysname="Linux"} 1' % i)
    return ("\n".join(lines) + "\n").encode()


async def serve(i, reader, writer):
    try:
        while True:
            request = await reader.readuntil(b"\r\n\r\n")
            if not request:
                break
            body = page(i)
            writer.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain; version=0.0.4\r\n"
                         b"Content-Length: %d\r\n\r\n" % len(body) + body)
            await writer.drain()
    except (asyncio.IncompleteReadError, ConnectionError, asyncio.LimitOverrunError):
        pass
    finally:
        writer.close()


async def main():
    count = int(sys.argv[1])
    port = int(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 3600.0
    servers = []
    for i in range(count):
        handler = lambda r, w, i=i: serve(i, r, w)
        servers.append(await asyncio.start_server(handler, address_of(i), port))
    for i in range(count):
        print("%s:%d" % (address_of(i), port))
    sys.stdout.flush()
    await asyncio.sleep(seconds)


if __name__ == "__main__":
    asyncio.run(main())
