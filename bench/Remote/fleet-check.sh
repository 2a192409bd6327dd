#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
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
# With the 1,000 targets it then measures, on a private Xvfb (display :84
# unless FLEET_DISPLAY says), for the same seconds one after the other, the
# app's window (fleet_window --dashboard: the dashboard of this computer)
# alone and with the fleet view of the 1,000 opened from it: their
# processor time (utime + stime from /proc) and largest resident set, and
# the time from opening the view to its first frame with the rows. Given
# another build in FLEET_BASE_BUILD (main's, say), it measures that one's
# window the same way in the same run, after this one's.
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
    awk '/^fleet at/ {n++} n == 1 && shown++ < 8' "$dir/probe.txt"
    echo "   ..."
    python3 bench/Remote/fleet-compare.py "$dir/probe.txt" "http://127.0.0.1:$PROM_PORT" \
        "$before" "$after"
}

# cost <label> <command...>: runs it for RUN seconds on the Xvfb and prints
# its processor seconds and largest resident set.
cost() {
    local label=$1 pid ticks0 ticks1 rss=0 now hz
    shift
    hz=$(getconf CLK_TCK)
    env HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" DISPLAY="$FLEET_DISPLAY" \
        QT_QPA_PLATFORM=xcb timeout $((RUN + 30)) "$@" >"$WORK/$label.out" 2>&1 &
    pids+=("$!")
    sleep 5
    # The program itself, which timeout started.
    pid=$(pgrep -P "$!" | head -1)
    ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    for _ in $(seq "$RUN"); do
        now=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ "${now:-0}" -gt "$rss" ] && rss=$now
        sleep 1
    done
    ticks1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    stop "$pid"
    python3 -c "import sys; t = ($ticks1 - $ticks0) / $hz; print('%-22s cpu %6.2f s over %d s (%5.2f %%)  rss %6.1f MB' % (sys.argv[1], t, $RUN, 100 * t / $RUN, $rss / 1024))" "$label"
    echo "$label $ticks0 $ticks1 $rss" >>"$WORK/cost.txt"
}

measure_cost() {
    FLEET_DISPLAY=${FLEET_DISPLAY:-:84}
    command -v Xvfb >/dev/null || { echo "== cost: no Xvfb, not measured"; return 0; }
    mkdir -p "$WORK/home" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    Xvfb "$FLEET_DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    pids+=("$!")
    sleep 1
    local harness base=""
    harness=$(realpath "$BUILD_DIR")/bench/Dashboard/fleet_window
    [ -n "${FLEET_BASE_BUILD:-}" ] && base=$(realpath "$FLEET_BASE_BUILD")/bench/Dashboard/fleet_window
    echo "== cost over $RUN s each, one after the other"
    cost dashboard "$harness" --dashboard
    cost with-fleet-view "$harness" --dashboard --open-fleet "http://127.0.0.1:$PROM_PORT"
    if [ -n "$base" ]; then
        cost base-dashboard "$base" --dashboard
        cost base-with-fleet-view "$base" --dashboard --open-fleet "http://127.0.0.1:$PROM_PORT"
    fi
    grep -h "^rows:" "$WORK/with-fleet-view.out" | sed 's/^/   fleet view opened: /'
    python3 - "$WORK/cost.txt" <<'PY'
import sys
rows = {l.split()[0]: [float(x) for x in l.split()[1:]] for l in open(sys.argv[1])}
cpu = {k: v[1] - v[0] for k, v in rows.items()}
rss = {k: v[2] / 1024 for k, v in rows.items()}
for prefix, name in (("", "this build"), ("base-", "the base build")):
    if prefix + "dashboard" not in cpu:
        continue
    print("   %s, with the fleet view open: cpu %.2f x the dashboard's (goal <= 1.5), memory %+.1f MB (goal <= +20)"
          % (name, cpu[prefix + "with-fleet-view"] / max(cpu[prefix + "dashboard"], 1e-9),
             rss[prefix + "with-fleet-view"] - rss[prefix + "dashboard"]))
PY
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
        measure_cost
        ;;
    *) echo "fleet-check: no stack $stack" >&2; exit 2 ;;
    esac
    stop "$PROM_PID"
done
