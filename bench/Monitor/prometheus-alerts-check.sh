#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the reading of a Prometheus server's alerts against a real one:
# Debian's prometheus scraping two node_exporters, one of them stopped once
# scraped, with rules that fire on it (up == 0), that always fire
# (node_load1 > 0) and that stay pending (the same for an hour). The
# server's /api/v1/alerts reply is read by prometheus_alerts_read, as the
# app reads it. Everything listens on free ports of 127.0.0.1, under
# `timeout`, and goes on exit.
# Usage: bench/Monitor/prometheus-alerts-check.sh <build-dir> [save-reply-to]
# Exits non-zero when a check fails, 77 without the servers.
set -euo pipefail
BUILD_DIR=${1:?build dir with bench/Monitor/prometheus_alerts_read}
SAVE=${2:-}
READ="$(realpath "$BUILD_DIR")/bench/Monitor/prometheus_alerts_read"
[ -x "$READ" ] || { echo "no $READ: build the prometheus_alerts_read target" >&2; exit 2; }
for tool in prometheus prometheus-node-exporter curl python3; do
    command -v $tool >/dev/null || { echo "no $tool: skipped" >&2; exit 77; }
done
LIMIT=120
WORK=$(mktemp -d)
pids=()
cleanup() {
    local status=$?
    set +e
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for() {
    for _ in $(seq 100); do curl -fsS -o /dev/null "$1" 2>/dev/null && return 0; sleep 0.1; done
    echo "no answer from $1" >&2; return 1
}

UP_PORT=$(free_port)
timeout $LIMIT prometheus-node-exporter --web.listen-address="127.0.0.1:$UP_PORT" \
    >"$WORK/up.log" 2>&1 &
pids+=($!)
DOWN_PORT=$(free_port)
timeout $LIMIT prometheus-node-exporter --web.listen-address="127.0.0.1:$DOWN_PORT" \
    >"$WORK/down.log" 2>&1 &
DOWN_PID=$!
pids+=($DOWN_PID)
PROM_PORT=$(free_port)
cat >"$WORK/rules.yml" <<'YML'
groups:
  - name: vantora-check
    interval: 1s
    rules:
      - alert: NodeDown
        expr: up == 0
        labels:
          severity: critical
        annotations:
          summary: "{{ $labels.instance }} does not answer"
      - alert: Loaded
        expr: node_load1 > 0
        labels:
          severity: info
        annotations:
          summary: "load {{ $value }}"
      - alert: LoadedForAnHour
        expr: node_load1 > 0
        for: 1h
        annotations:
          summary: "loaded for an hour"
YML
cat >"$WORK/prometheus.yml" <<YML
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files: ["$WORK/rules.yml"]
scrape_configs:
  - job_name: node
    static_configs:
      - targets: ["127.0.0.1:$UP_PORT", "127.0.0.1:$DOWN_PORT"]
YML
timeout $LIMIT prometheus --config.file="$WORK/prometheus.yml" --storage.tsdb.path="$WORK/data" \
    --web.listen-address="127.0.0.1:$PROM_PORT" >"$WORK/prometheus.log" 2>&1 &
pids+=($!)
wait_for "http://127.0.0.1:$UP_PORT/metrics"
wait_for "http://127.0.0.1:$DOWN_PORT/metrics"
wait_for "http://127.0.0.1:$PROM_PORT/-/ready"
# Both scraped, then one stopped; its next failed scrape makes up == 0.
sleep 3
kill "$DOWN_PID"
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }
for _ in $(seq 100); do
    curl -fsS "http://127.0.0.1:$PROM_PORT/api/v1/alerts" >"$WORK/alerts.json"
    grep -q '"NodeDown".*"firing"\|"firing".*"NodeDown"' "$WORK/alerts.json" 2>/dev/null &&
        grep -q '"pending"' "$WORK/alerts.json" && break
    sleep 0.2
done
[ -n "$SAVE" ] && cp "$WORK/alerts.json" "$SAVE"
"$READ" "$WORK/alerts.json" | tee "$WORK/read.txt"
grep -q "^alert NodeDown firing instance 127.0.0.1:$DOWN_PORT severity critical since .*: 127.0.0.1:$DOWN_PORT does not answer$" \
    "$WORK/read.txt" || fail "the stopped node_exporter's NodeDown"
grep -q "^alert Loaded firing instance 127.0.0.1:$UP_PORT severity info since .*: load " \
    "$WORK/read.txt" || fail "Loaded, firing, on the one that answers"
grep -q "^alert LoadedForAnHour pending instance 127.0.0.1:$UP_PORT severity - since " \
    "$WORK/read.txt" || fail "LoadedForAnHour, pending"
grep -q "NodeDown.*instance 127.0.0.1:$UP_PORT" "$WORK/read.txt" && fail "NodeDown on the one that answers"
echo "the answering machine's alerts, as its line shows them:"
"$READ" "$WORK/alerts.json" "127.0.0.1:$UP_PORT"
[ "$FAILED" -eq 0 ] && echo "prometheus-alerts-check: all passed"
exit "$FAILED"
