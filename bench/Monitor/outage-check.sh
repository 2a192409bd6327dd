#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An exporter's outage as Vantora's monitor lives it, on Debian's own
# node_exporter and Prometheus: node_exporter on a free port of 127.0.0.1,
# a Prometheus server scraping it every 5 s, and two monitor_probe runs side
# by side, one reading node_exporter directly and one through the server.
# After 15 s node_exporter is stopped for 18 s, then started again on the
# same port. Everything started here is stopped by its process id when the
# script ends, however it ends, and each process is bounded by timeout.
#
#   bench/Monitor/outage-check.sh <build-dir> [seconds]
#
# 60 s unless told. Prints, for both probes, one line every 3 s: whether
# the CPU, memory, disk and pressure figures stand (1) or read "Not
# available" (0), and how many gaps the CPU, memory and disk histories
# hold. During the outage every figure stands and the gaps grow: one a
# second directly, one a missed scrape through the server.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
RUN=${2:-60}
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
[ -x "$PROBE" ] || { echo "no $PROBE: build the monitor_probe target" >&2; exit 2; }
for tool in prometheus-node-exporter prometheus python3 curl; do
    command -v $tool >/dev/null || { echo "outage-check: $tool is not installed" >&2; exit 77; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantora-outage.XXXXXX")
pids=()
exporter=
cleanup() {
    for pid in "${pids[@]}" $exporter; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}" $exporter; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
LIMIT=$((RUN + 60))

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for() { # url
    for _ in $(seq 150); do curl -fs "$1" >/dev/null && return 0; sleep 0.2; done
    echo "no answer from $1" >&2
    return 1
}
start_exporter() {
    timeout $LIMIT prometheus-node-exporter --web.listen-address=127.0.0.1:$NODE \
        --collector.disable-defaults --collector.cpu --collector.meminfo \
        --collector.filesystem --collector.netdev --collector.pressure --collector.diskstats \
        --collector.uname >>"$WORK/node.log" 2>&1 &
    exporter=$!
    wait_for "http://127.0.0.1:$NODE/metrics"
}

NODE=$(free_port)
PROM=$(free_port)
start_exporter
cat >"$WORK/prometheus.yml" <<EOF
global:
  scrape_interval: 5s
scrape_configs:
  - job_name: node
    static_configs:
      - targets: ["127.0.0.1:$NODE"]
EOF
timeout $LIMIT prometheus --config.file="$WORK/prometheus.yml" \
    --storage.tsdb.path="$WORK/data" --web.listen-address=127.0.0.1:$PROM \
    >"$WORK/prometheus.log" 2>&1 &
pids+=($!)
wait_for "http://127.0.0.1:$PROM/-/ready"
# Two scrapes in the store, so the reader knows the interval.
sleep 11

timeout $((RUN + 20)) "$PROBE" "$RUN" --source "http://127.0.0.1:$NODE" \
    >/dev/null 2>"$WORK/direct.log" &
pids+=($!)
timeout $((RUN + 20)) "$PROBE" "$RUN" --source "http://127.0.0.1:$PROM" \
    --instance "127.0.0.1:$NODE" >/dev/null 2>"$WORK/prometheus-probe.log" &
pids+=($!)

sleep 15
echo "$(date +%T) node_exporter stopped"
kill $exporter
wait $exporter 2>/dev/null || true
exporter=
sleep 18
start_exporter
echo "$(date +%T) node_exporter started again"
wait "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true

summary() { # log
    awk '/^t / {
        for (i = 1; i <= NF; ++i) {
            if ($i == "gaps") g = $(i + 2) " " $(i + 4) " " $(i + 6)
            if ($i == "stands") s = $(i + 2) " " $(i + 4) " " $(i + 6) " " $(i + 8)
        }
        if (n++ % 3 == 0) printf "  pass %3d  stands cpu/mem/disk/pressure %s  gaps cpu/mem/disk %s\n", n, s, g
    }' "$1"
}
echo "node_exporter read directly:"
summary "$WORK/direct.log"
echo "through Prometheus (5 s scrapes):"
summary "$WORK/prometheus-probe.log"
grep -h "^Vantora:" "$WORK/direct.log" "$WORK/prometheus-probe.log" | sort -u | sed 's/^/  stderr: /'
