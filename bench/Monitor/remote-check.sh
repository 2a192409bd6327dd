#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the three ways Vantora can read this machine over the same
# seconds under a CPU and network load: directly, through Debian's
# node_exporter, and through a Prometheus server that scrapes that
# node_exporter once a second. Everything listens on free ports of 127.0.0.1
# with configurations and data of its own in a temporary folder; the load's
# traffic runs over a veth pair into a network namespace of its own.
# Everything started here is stopped by its process id when the script ends,
# however it ends. Needs root. The figures are worked out by
# remote-compare.py, which says what it compares and how.
#
#   bench/Monitor/remote-check.sh <build-dir> [seconds]
#
# 60 s unless told. With REMOTE_CHECK_NO_INSTALL=1 (the test suite's way) it
# installs nothing, and exits 77, having started nothing, where it can't
# run: a server or a tool missing, not root, or no network namespaces to be
# had. Two runs on one machine take turns.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
RUN=${2:-60}
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
NS=vantora-rc
skip() {
    echo "remote-check: skipped: $*"
    exit 77
}
if [ "${REMOTE_CHECK_NO_INSTALL:-0}" = 1 ]; then
    for tool in prometheus-node-exporter prometheus ip tc python3 curl flock; do
        command -v $tool >/dev/null || skip "$tool is not installed"
    done
    [ "$(id -u)" = 0 ] || skip "not root"
else
    source scripts/packages.sh
    read -r -a PACKAGES <<<"$(vantora_package_group remote-check)"
    scripts/ensure-packages.sh "${PACKAGES[@]}"
fi
[ -x "$PROBE" ] || { echo "no $PROBE: build the monitor_probe target" >&2; exit 2; }

# One run at a time: they would share the namespace and the link's name,
# and each would be the other's load.
exec 9>/run/lock/vantora-remote-check.lock
flock 9

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantora-remote.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    ip link del vrc-a 2>/dev/null || true
    ip netns del $NS 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Should this script be killed outright, what it started ends by itself.
LIMIT=$((RUN + 120))

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for() { # url
    for _ in $(seq 150); do curl -fs "$1" >/dev/null && return 0; sleep 0.2; done
    echo "no answer from $1" >&2
    return 1
}

# The link the load's traffic crosses: vrc-a here, vrc-b in the namespace.
ip netns del $NS 2>/dev/null || true
if ! ip netns add $NS 2>"$WORK/netns.log"; then
    [ "${REMOTE_CHECK_NO_INSTALL:-0}" = 1 ] && skip "no network namespace: $(cat "$WORK/netns.log")"
    cat "$WORK/netns.log" >&2
    exit 1
fi
ip link add vrc-a type veth peer name vrc-b netns $NS
ip addr add 10.232.0.1/24 dev vrc-a
ip -n $NS addr add 10.232.0.2/24 dev vrc-b
ip link set vrc-a up
ip -n $NS link set vrc-b up
tc qdisc add dev vrc-a root tbf rate 40mbit burst 64kbit latency 400ms

NODE_PORT=$(free_port)
timeout $LIMIT prometheus-node-exporter --web.listen-address="127.0.0.1:$NODE_PORT" \
    >"$WORK/node_exporter.log" 2>&1 &
pids+=($!)
PROM_PORT=$(free_port)
cat >"$WORK/prometheus.yml" <<YML
global:
  scrape_interval: 1s
  evaluation_interval: 1s
scrape_configs:
  - job_name: node
    static_configs:
      - targets: ["127.0.0.1:$NODE_PORT"]
YML
timeout $LIMIT prometheus --config.file="$WORK/prometheus.yml" --storage.tsdb.path="$WORK/data" \
    --web.listen-address="127.0.0.1:$PROM_PORT" >"$WORK/prometheus.log" 2>&1 &
pids+=($!)
wait_for "http://127.0.0.1:$NODE_PORT/metrics"
wait_for "http://127.0.0.1:$PROM_PORT/-/ready"
# A few scrapes in the store before the probes start.
sleep 3

# The load: a steady transfer over the veth, and half the processors busy
# for STEP seconds and idle for as long, in step on the monotonic clock: a
# path whose figures lag or cover other seconds than they say shows it.
timeout $LIMIT ip netns exec $NS python3 -c '
import socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("10.232.0.2", 47002)); s.listen(1)
c, _ = s.accept()
try:
    while c.recv(1 << 16): pass
except OSError:
    pass' &
pids+=($!)
sleep 0.5
timeout $LIMIT python3 -c '
import socket
s = socket.create_connection(("10.232.0.2", 47002))
chunk = b"\0" * 65536
try:
    while True: s.sendall(chunk)
except OSError:
    pass  # the other end stopped first' &
pids+=($!)
STEP=5
for _ in $(seq $(( $(nproc) / 2 ))); do
    timeout $LIMIT python3 -c '
import sys, time
step = float(sys.argv[1])
while True:
    now = time.monotonic()
    turn = int(now / step)
    end = (turn + 1) * step
    if turn % 2:
        time.sleep(end - now)
    else:
        while time.monotonic() < end:
            pass' $STEP &
    pids+=($!)
done
sleep 2

# A few seconds more than the run: the remote paths start a reading or two
# later, and the comparison takes the seconds that all three cover.
"$PROBE" $((RUN + 3)) 2>"$WORK/local.txt" &
local_pid=$!
"$PROBE" $((RUN + 3)) --source "127.0.0.1:$NODE_PORT" 2>"$WORK/node.txt" &
node_pid=$!
"$PROBE" $((RUN + 3)) --source "http://127.0.0.1:$PROM_PORT" --instance "127.0.0.1:$NODE_PORT" \
    2>"$WORK/prometheus.txt" &
prom_pid=$!
pids+=($local_pid $node_pid $prom_pid)
wait $local_pid $node_pid $prom_pid || true
INSTANCE="127.0.0.1:$NODE_PORT"
# The server's own samples of memory and "/" over the run, each with its
# scrape's time, and the wall clock less the monotonic one that the probes'
# times are on.
curl -fsG "http://127.0.0.1:$PROM_PORT/api/v1/query" --data-urlencode \
    "query={__name__=~\"node_memory_(MemTotal|MemFree|MemAvailable)_bytes|node_filesystem_(size|free)_bytes\",instance=\"$INSTANCE\",mountpoint=~\"/|\"}[$((RUN + 30))s]" \
    >"$WORK/store.json"
OFFSET=$(python3 -c 'import time; print(time.time() - time.monotonic())')
# CAPTURE_DIR, when set, gets one instant-query answer of the server's, as
# the remote reader asks for it (a fixture for its tests).
if [ -n "${CAPTURE_DIR:-}" ]; then
    curl -fsG "http://127.0.0.1:$PROM_PORT/api/v1/query" --data-urlencode \
        "query={__name__=~\"node_cpu_seconds_total|node_memory_(MemTotal|MemFree|MemAvailable|Inactive|SwapTotal|SwapFree)_bytes|node_filesystem_(size|free|avail)_bytes|node_network_(receive|transmit)_bytes_total|node_disk_(read|written)_bytes_total|node_pressure_.+_seconds_total\",instance=\"$INSTANCE\"} or max(timestamp(node_cpu_seconds_total{instance=\"$INSTANCE\"}) or timestamp(node_memory_MemTotal_bytes{instance=\"$INSTANCE\"}))" \
        >"$CAPTURE_DIR/prometheus-2.42-query-captured"
fi
python3 bench/Monitor/remote-compare.py "$WORK/local.txt" "$WORK/node.txt" \
    "$WORK/prometheus.txt" "$WORK/store.json" "$OFFSET" vrc-a $STEP
