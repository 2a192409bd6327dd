#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the network rates at full speed, where the byte counters pass 2^32
# several times: two network namespaces joined by a veth pair, one bounded
# TCP stream from one to the other as fast as it goes (about 1 GiB/s on a
# build machine), the real monitor (monitor_probe) in the sending namespace,
# and beside it a sampler of /sys/class/net/va/statistics every 2 ms. At the
# end it lines each pass up with the sysfs counters over the same seconds.
#
#   bench/Monitor/veth-wrap-check.sh <build-dir> [gibibytes] [max-seconds]
#
# Sends GIBIBYTES (default 48) or stops after MAX_SECONDS (default 30),
# whichever comes first; the probe and the sampler stop 2 s after it. Needs root and python3; the addresses live only
# inside the two namespaces, which go away at the end. Exits non-zero if a
# pass in the middle of the stream reads no traffic, or a rate is off the
# sysfs one by more than 2 %.
set -euo pipefail
source "$(dirname "$0")/../../scripts/packages.sh"
read -r -a VETH_CHECK_PACKAGES <<<"$(vantora_package_group veth-check)"
"$(dirname "$0")/../../scripts/ensure-packages.sh" "${VETH_CHECK_PACKAGES[@]}"
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
GIB=${2:-48}
MAX_SECONDS=${3:-30}
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
A=vantora-wrap-a B=vantora-wrap-b
WORK=$(mktemp -d)

cleanup() {
    ip netns del $A 2>/dev/null || true
    ip netns del $B 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
ip netns del $A 2>/dev/null || true
ip netns del $B 2>/dev/null || true
ip netns add $A
ip netns add $B
ip link add va netns $A type veth peer name vb netns $B
ip -n $A addr add 10.231.1.1/24 dev va
ip -n $B addr add 10.231.1.2/24 dev vb
ip -n $A link set va up
ip -n $B link set vb up

# Receiver: reads until the sender closes, or gives up after MAX_SECONDS.
ip netns exec $B python3 - "$MAX_SECONDS" <<'PY' &
import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("10.231.1.2", 47002)); s.listen(1); s.settimeout(float(sys.argv[1]) + 10)
c, _ = s.accept(); c.settimeout(10); got = 0
buf = bytearray(1 << 20)
while True:
    n = c.recv_into(buf)
    if not n: break
    got += n
print(f"receiver: {got} bytes", file=sys.stderr)
PY
RECEIVER=$!
sleep 0.5

PROBE_SECONDS=$((MAX_SECONDS + 5))
ip netns exec $A "$PROBE" "$PROBE_SECONDS" 2>"$WORK/probe" &
PROBE_PID=$!
# Sampler: CLOCK_MONOTONIC time and both counters of va, every 2 ms, for as
# long as the probe runs.
ip netns exec $A python3 - "$PROBE_SECONDS" >"$WORK/sysfs" <<'PY' &
import sys, time
end = time.monotonic() + float(sys.argv[1])
rx = open("/sys/class/net/va/statistics/rx_bytes")
tx = open("/sys/class/net/va/statistics/tx_bytes")
while time.monotonic() < end:
    rx.seek(0); tx.seek(0)
    t = time.monotonic()
    print(f"{t:.6f} {int(rx.read())} {int(tx.read())}")
    time.sleep(0.002)
PY
SAMPLER=$!
sleep 2

ip netns exec $A python3 - "$GIB" "$MAX_SECONDS" <<'PY'
import socket, sys, time
want = int(sys.argv[1]) << 30
stop = time.monotonic() + float(sys.argv[2])
s = socket.create_connection(("10.231.1.2", 47002))
chunk = memoryview(bytearray(4 << 20))
sent = 0
start = time.monotonic()
while sent < want and time.monotonic() < stop:
    sent += s.send(chunk[: min(len(chunk), want - sent)])
s.close()
took = time.monotonic() - start
print(f"sender: {sent} bytes ({sent / 2**30:.2f} GiB, {sent / 2**32:.2f} x 2^32) "
      f"in {took:.1f} s, {sent / took / 2**20:.0f} MiB/s", file=sys.stderr)
PY
wait $RECEIVER || true
sleep 2
kill $PROBE_PID $SAMPLER 2>/dev/null || true
wait $PROBE_PID $SAMPLER 2>/dev/null || true

python3 - "$WORK/probe" "$WORK/sysfs" <<'PY'
import bisect, re, sys
passes = []
for line in open(sys.argv[1]):
    m = re.match(r"t (\S+) .* net rx \d+ tx \d+ B/s(.*?) \| histories", line)
    if not m:
        continue
    rates = dict((name, (int(rx), int(tx))) for name, rx, tx in
                 re.findall(r" (\S+):(\d+)/(\d+)", m.group(2)))
    passes.append((float(m.group(1)), rates.get("va", (0, 0))))
samples = [tuple(float(x) if i == 0 else int(x) for i, x in enumerate(l.split()))
           for l in open(sys.argv[2])]
times = [s[0] for s in samples]

def counters_at(t):
    # Linear between the two sysfs samples around t.
    i = bisect.bisect_left(times, t)
    if i == 0 or i == len(samples):
        return None
    (t0, rx0, tx0), (t1, rx1, tx1) = samples[i - 1], samples[i]
    f = (t - t0) / (t1 - t0)
    return rx0 + f * (rx1 - rx0), tx0 + f * (tx1 - tx0)

rows = []
for (t0, _), (t1, (rx, tx)) in zip(passes, passes[1:]):
    a, b = counters_at(t0), counters_at(t1)
    if a is None or b is None:
        continue
    rows.append((t1, rx, tx, (b[0] - a[0]) / (t1 - t0), (b[1] - a[1]) / (t1 - t0),
                 int(b[1]) >> 32))
peak = max(r[4] for r in rows)
moving = [i for i, r in enumerate(rows) if r[4] > peak / 10]
steady = set(moving[1:-1])  # not the passes where the stream starts or ends
print(f"{'pass':>4} {'probe tx B/s':>14} {'sysfs tx B/s':>14} {'diff':>7} "
      f"{'probe rx B/s':>13} {'sysfs rx B/s':>13} {'tx / 2^32':>9}")
zeros = 0
worst = 0.0
for i, (t, rx, tx, srx, stx, wraps) in enumerate(rows):
    diff = (tx - stx) / stx * 100 if stx > 0 else 0.0
    mark = ""
    if i in steady:
        worst = max(worst, abs(diff))
        if tx == 0:
            zeros += 1
            mark = "  <- no traffic read"
    print(f"{i + 1:>4} {tx:>14} {stx:>14.0f} {diff:>6.2f}% {rx:>13} {srx:>13.0f} "
          f"{wraps:>9}{mark}")
print(f"steady passes: {len(steady)}, read as no traffic: {zeros}, "
      f"largest tx difference from sysfs: {worst:.2f} %")
sys.exit(1 if zeros or worst > 2.0 or not steady else 0)
PY
