#!/usr/bin/env bash
# Compares the three ways Vantora can read this machine over the same 60 s
# under a CPU and network load: directly, through Debian's node_exporter,
# and through a Prometheus server that scrapes that node_exporter once a
# second. Everything listens on free ports of 127.0.0.1 with configurations
# and data of its own in a temporary folder; the load's traffic runs over a
# veth pair into a network namespace of its own. Everything started here is
# stopped by its process id at the end. Needs root.
#
#   bench/Monitor/remote-check.sh <build-dir> [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
read -r -a PACKAGES <<<"$(vantora_package_group remote-check)"
scripts/ensure-packages.sh "${PACKAGES[@]}"
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
RUN=${2:-60}
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantora-remote.XXXXXX")
NS=vantora-rc
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    ip link del vrc-a 2>/dev/null || true
    ip netns del $NS 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for() { # url
    for _ in $(seq 100); do curl -fs "$1" >/dev/null && return 0; sleep 0.2; done
    echo "no answer from $1" >&2
    return 1
}

# The link the load's traffic crosses: vrc-a here, vrc-b in the namespace.
ip netns del $NS 2>/dev/null || true
ip netns add $NS
ip link add vrc-a type veth peer name vrc-b netns $NS
ip addr add 10.232.0.1/24 dev vrc-a
ip -n $NS addr add 10.232.0.2/24 dev vrc-b
ip link set vrc-a up
ip -n $NS link set vrc-b up
tc qdisc add dev vrc-a root tbf rate 40mbit burst 64kbit latency 400ms

NODE_PORT=$(free_port)
prometheus-node-exporter --web.listen-address="127.0.0.1:$NODE_PORT" \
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
prometheus --config.file="$WORK/prometheus.yml" --storage.tsdb.path="$WORK/data" \
    --web.listen-address="127.0.0.1:$PROM_PORT" >"$WORK/prometheus.log" 2>&1 &
pids+=($!)
wait_for "http://127.0.0.1:$NODE_PORT/metrics"
wait_for "http://127.0.0.1:$PROM_PORT/-/ready"
# A few scrapes in the store before the probes start.
sleep 3

# The load: half the processors busy, and a steady transfer over the veth.
ip netns exec $NS python3 -c '
import socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("10.232.0.2", 47002)); s.listen(1)
c, _ = s.accept()
while c.recv(1 << 16): pass' &
pids+=($!)
sleep 0.5
python3 -c '
import socket
s = socket.create_connection(("10.232.0.2", 47002))
chunk = b"\0" * 65536
while True: s.sendall(chunk)' &
pids+=($!)
for _ in $(seq $(( $(nproc) / 2 ))); do
    python3 -c 'while True: pass' &
    pids+=($!)
done
sleep 2

"$PROBE" "$RUN" 2>"$WORK/local.txt" &
local_pid=$!
"$PROBE" "$RUN" --source "127.0.0.1:$NODE_PORT" 2>"$WORK/node.txt" &
node_pid=$!
"$PROBE" "$RUN" --source "http://127.0.0.1:$PROM_PORT" --instance "127.0.0.1:$NODE_PORT" \
    2>"$WORK/prometheus.txt" &
prom_pid=$!
pids+=($local_pid $node_pid $prom_pid)
wait $local_pid $node_pid $prom_pid || true
# CAPTURE_DIR, when set, gets one instant-query answer of the server's, as
# the remote reader asks for it (a fixture for its tests).
if [ -n "${CAPTURE_DIR:-}" ]; then
    curl -fsG "http://127.0.0.1:$PROM_PORT/api/v1/query" --data-urlencode \
        "query={__name__=~\"node_cpu_seconds_total|node_memory_(MemTotal|MemFree|MemAvailable|Inactive|SwapTotal|SwapFree)_bytes|node_filesystem_(size|free|avail)_bytes|node_network_(receive|transmit)_bytes_total|node_disk_(read|written)_bytes_total|node_pressure_.+_seconds_total\",instance=\"127.0.0.1:$NODE_PORT\"}" \
        >"$CAPTURE_DIR/prometheus-2.42-query-captured"
fi

# Means over 50 passes from the sixth on, when all three have figures: CPU
# in points, memory and disk used in bytes, the veth's upload in B/s. A pass
# read through node_exporter shows the reply that the pass before asked
# for, so its passes are taken one later to cover the same seconds.
summary() { # file first-pass
    python3 - "$1" "$2" <<'PY'
import re, sys
rows = []
for line in open(sys.argv[1]):
    m = re.search(r"cpu ([\d.]+) .*mem used (\d+) .*disk used (\d+) .*net rx \d+ tx \d+ B/s(.*?)\|", line)
    if not m:
        continue
    veth = re.search(r" vrc-a:(\d+)/(\d+)", m.group(4))
    rows.append((float(m.group(1)), int(m.group(2)), int(m.group(3)),
                 int(veth.group(2)) if veth else 0))
first = int(sys.argv[2])
rows = rows[first:first + 50]
n = len(rows)
mean = lambda i: sum(r[i] for r in rows) / n if n else float("nan")
print(f"{n} {mean(0):.2f} {mean(1):.0f} {mean(2):.0f} {mean(3):.0f}")
PY
}
read -r ln lcpu lmem ldisk lnet <<<"$(summary "$WORK/local.txt" 5)"
read -r nn ncpu nmem ndisk nnet <<<"$(summary "$WORK/node.txt" 6)"
read -r pn pcpu pmem pdisk pnet <<<"$(summary "$WORK/prometheus.txt" 6)"
printf '%-14s %6s %9s %16s %16s %14s\n' source passes "cpu %" "memory used B" "disk used B" "veth tx B/s"
printf '%-14s %6s %9s %16s %16s %14s\n' "this computer" "$ln" "$lcpu" "$lmem" "$ldisk" "$lnet"
printf '%-14s %6s %9s %16s %16s %14s\n' node_exporter "$nn" "$ncpu" "$nmem" "$ndisk" "$nnet"
printf '%-14s %6s %9s %16s %16s %14s\n' prometheus "$pn" "$pcpu" "$pmem" "$pdisk" "$pnet"
python3 - "$lcpu" "$ncpu" "$pcpu" "$lnet" "$nnet" "$pnet" <<'PY'
import sys
lc, nc, pc, ln, nn, pn = map(float, sys.argv[1:])
ok = True
for name, c, n in (("node_exporter", nc, nn), ("prometheus", pc, pn)):
    dc = abs(c - lc)
    dn = abs(n - ln) / ln * 100 if ln else float("inf")
    print(f"{name}: cpu {dc:.2f} points from this computer's, veth upload {dn:.2f} % from it")
    ok &= dc <= 2 and dn <= 2
print("within 2 points and 2 %" if ok else "OUTSIDE 2 points or 2 %")
sys.exit(0 if ok else 1)
PY
