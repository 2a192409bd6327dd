#!/usr/bin/env bash
# The fleet view against Debian's Prometheus, in two stacks on 127.0.0.1:
#   four  - four of Debian's node_exporters, the fourth stopped after the
#           first refresh;
#   1000  - 1,000 targets of fake-targets.py, one small server listening on
#           127.0.1.1, 127.0.1.2, ... (node_exporter's series, made up);
# each scraped every 15 s by a Prometheus server of its own, with an alert
# firing for each instance. monitor_probe --fleet reads the fleet as the
# view does for the seconds given; fleet-compare.py then asks Prometheus'
# API the same PromQL at each refresh's evaluation time and compares every
# figure, checks the view's order, and counts the requests of each refresh
# both as the probe made them and as Prometheus' own counter of API
# requests saw them (at most 8 each). Everything started here listens on
# loopback only, is bounded by timeout and is stopped by its process id
# when the script ends, however it ends.
#
#   bench/Remote/fleet-check.sh <build-dir> [seconds] [four|1000 ...]
#
# 75 s of reading a stack unless told (five refreshes), both stacks.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:?build dir with bench/Monitor/monitor_probe}
RUN=${2:-75}
shift $(($# >= 2 ? 2 : $#))
STACKS=("$@")
[ ${#STACKS[@]} -gt 0 ] || STACKS=(four 1000)
PROBE="$(realpath "$BUILD_DIR")/bench/Monitor/monitor_probe"
[ -x "$PROBE" ] || { echo "no $PROBE: build the monitor_probe target" >&2; exit 2; }
for tool in prometheus prometheus-node-exporter python3 curl; do
    command -v $tool >/dev/null || { echo "fleet-check: $tool is not installed" >&2; exit 77; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantora-fleet.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Should this script be killed outright, what it started ends by itself.
LIMIT=$((RUN + 300))

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for() { # url
    for _ in $(seq 300); do curl -fs "$1" >/dev/null && return 0; sleep 0.2; done
    echo "no answer from $1" >&2
    return 1
}
stop() { # pid
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# prometheus_for <stack> <targets file>: a server scraping them every 15 s.
prometheus_for() {
    local stack=$1 targets=$2 dir=$WORK/$1
    PROM_PORT=$(free_port)
    {
        echo "global: {scrape_interval: 15s, evaluation_interval: 15s}"
        echo "rule_files: [$dir/rules.yml]"
        echo "scrape_configs:"
        echo "  - job_name: node"
        echo "    static_configs:"
        echo "      - labels: {stack: '$stack'}"
        echo "        targets:"
        sed 's/.*/          - "&"/' "$targets"
    } >"$dir/prometheus.yml"
    cat >"$dir/rules.yml" <<YML
groups:
  - name: fleet
    rules:
      - alert: Down
        expr: up == 0
      - alert: Watched
        expr: up == 1
      - alert: Busy
        expr: node_memory_MemAvailable_bytes / node_memory_MemTotal_bytes < 0.5
YML
    timeout $LIMIT prometheus --config.file="$dir/prometheus.yml" --storage.tsdb.path="$dir/data" \
        --web.listen-address="127.0.0.1:$PROM_PORT" >"$dir/prometheus.log" 2>&1 &
    PROM_PID=$!
    pids+=("$PROM_PID")
    wait_for "http://127.0.0.1:$PROM_PORT/-/ready"
}

# The API requests the server has answered, from its own counters (its
# /metrics, which the count leaves out).
api_requests() {
    curl -fs "http://127.0.0.1:$PROM_PORT/metrics" | python3 -c '
import re, sys
total = 0.0
for line in sys.stdin:
    if line.startswith("prometheus_http_requests_total{") and re.search(
            r"handler=\"/api/v1/(query|query_range|alerts|targets)\"", line):
        total += float(line.split()[-1])
print(int(total))'
}

# read_fleet <stack> [pid to stop after the first refresh]
read_fleet() {
    local stack=$1 victim=${2:-} dir=$WORK/$1
    echo "== $stack: waiting for three scrapes"
    sleep 40
    local before after
    before=$(api_requests)
    timeout $((RUN + 30)) "$PROBE" "$RUN" --fleet "http://127.0.0.1:$PROM_PORT" 2>"$dir/probe.txt" &
    local probe=$!
    pids+=("$probe")
    if [ -n "$victim" ]; then
        sleep 5
        stop "$victim"
    fi
    wait "$probe" || true
    after=$(api_requests)
    echo "== $stack: the probe's first refresh"
    awk '/^fleet at/ {n++} n == 1' "$dir/probe.txt" | head -8
    echo "   ..."
    python3 bench/Remote/fleet-compare.py "$dir/probe.txt" "http://127.0.0.1:$PROM_PORT" \
        "$before" "$after"
}

for stack in "${STACKS[@]}"; do
    mkdir -p "$WORK/$stack"
    case $stack in
    four)
        exporters=()
        : >"$WORK/four/targets"
        for _ in 1 2 3 4; do
            port=$(free_port)
            timeout $LIMIT prometheus-node-exporter --web.listen-address="127.0.0.1:$port" \
                >"$WORK/four/node-$port.log" 2>&1 &
            pids+=("$!")
            exporters+=("$!")
            echo "127.0.0.1:$port" >>"$WORK/four/targets"
            wait_for "http://127.0.0.1:$port/metrics"
        done
        prometheus_for four "$WORK/four/targets"
        read_fleet four "${exporters[3]}"
        ;;
    1000)
        port=$(free_port)
        timeout $LIMIT python3 bench/Remote/fake-targets.py 1000 "$port" $LIMIT \
            >"$WORK/1000/targets" 2>"$WORK/1000/fake.log" &
        pids+=("$!")
        for _ in $(seq 100); do [ "$(wc -l <"$WORK/1000/targets")" -ge 1000 ] && break; sleep 0.2; done
        prometheus_for 1000 "$WORK/1000/targets"
        read_fleet 1000
        ;;
    *) echo "fleet-check: no stack $stack" >&2; exit 2 ;;
    esac
    stop "$PROM_PID"
done
