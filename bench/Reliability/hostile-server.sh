#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the engine (monitor_probe) against another machine's endpoint that
# answers as no node_exporter would, one hostile reply at a time, from the
# tests' own HTTP server on 127.0.0.1 (tests/Platform/Remote/metrics_server.py),
# and prints the peak resident set and CPU seconds of each run beside a run
# against a well-behaved reply. It fails when a run holds 64 MB more than
# that one at its peak, costs 2 s of CPU more than it over the whole run
# (one reply's time limit), or does not say what stopped it on stderr.
#
#   bench/Reliability/hostile-server.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR holds a build with the benchmarks (default build/debug);
# SECONDS is each run's length (default 8: some eight requests, each one
# failing). Then the app itself, under a private Xvfb, starts on a settings
# file of 300 MB beside an ordinary one: its peak resident set and the CPU
# seconds to its first frame, the same limits.
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD_DIR=${1:-build/debug}
SECONDS_EACH=${2:-8}
PROBE=$BUILD_DIR/bench/Monitor/monitor_probe
APP=${APP:-$BUILD_DIR/Vantora/vantora}
[ -x "$PROBE" ] || { echo "no $PROBE: build with the benchmarks" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (package time)" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantora-hostile.XXXXXX")
server_pid=
cleanup() {
    local status=$?
    if [ -n "$server_pid" ]; then
        exec 3>&- || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT

# The server exits when its stdin closes: it is fed from a pipe held open
# on fd 3 until the script ends.
mkfifo "$WORK/in"
python3 tests/Platform/Remote/metrics_server.py \
    tests/Platform/Remote/fixtures/node-exporter-1.5-captured <"$WORK/in" >"$WORK/ports" &
server_pid=$!
exec 3>"$WORK/in"
for _ in $(seq 100); do
    [ -s "$WORK/ports" ] && break
    sleep 0.1
done
read -r _ port _ <"$WORK/ports"
[ -n "${port:-}" ] || { echo "the test server did not start" >&2; exit 1; }

# One run: peak RSS in KB and CPU seconds, from GNU time; stderr kept.
measure() {
    local name=$1
    shift
    /usr/bin/time -o "$WORK/$name.time" -f "%M %U %S" "$@" >/dev/null 2>"$WORK/$name.err" || true
    read -r rss user system <"$WORK/$name.time"
    echo "$rss $(echo "$user + $system" | bc)"
}

failures=0
check() {
    local name=$1 rss=$2 cpu=$3 base_rss=$4 base_cpu=$5 said=$6
    local verdict=ok
    if [ $((rss - base_rss)) -gt $((64 * 1024)) ]; then verdict="FAIL: memory"; fi
    # A run makes a request a pass, a second apart, each failing: in all,
    # no more than the usual run's and the 2 s that one reply may take.
    if [ "$(echo "$cpu - $base_cpu > 2" | bc -l)" = 1 ]; then verdict="FAIL: CPU"; fi
    if [ "$said" = no ]; then verdict="FAIL: not said"; fi
    [ "$verdict" = ok ] || failures=$((failures + 1))
    printf '%-22s %8d KB %+8d KB %7.2f s %6.3f s   %s\n' "$name" "$rss" $((rss - base_rss)) \
        "$cpu" "$(echo "$cpu / $passes" | bc -l)" "$verdict"
}

echo "monitor_probe, $SECONDS_EACH s a run against http://127.0.0.1:$port"
passes=$SECONDS_EACH
printf '%-22s %11s %11s %9s %8s\n' reply "peak RSS" "over usual" "CPU" "a pass"
read -r base_rss base_cpu < <(measure usual "$PROBE" "$SECONDS_EACH" --source \
    "http://127.0.0.1:$port/metrics")
printf '%-22s %8d KB %11s %7.2f s\n' "usual (node_exporter)" "$base_rss" "" "$base_cpu"

# path, what stderr must say, and for a Prometheus server the instance
# asked for (its answer of almost 16 MiB names 50,000 interfaces).
cases=(
    "hostile/endless|reply over 16 MiB"
    "hostile/length|reply over 16 MiB"
    "hostile/headers|headers over 64 KiB"
    "hostile/interfaces|more than 4096 interfaces"
    "hostile/bomb/1024|reply over 16 MiB once unpacked"
    "hostile/loop|too many redirects"
    "hostile/file|redirect to file:// refused"
    "hostile/port|not followed"
    "hostile/prometheus|more than 4096 interfaces|db-1:9100"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r path message instance <<<"$entry"
    name=${path#hostile/}
    name=${name%%/*}
    read -r rss cpu < <(measure "$name" "$PROBE" "$SECONDS_EACH" --source \
        "http://127.0.0.1:$port/$path" ${instance:+--instance "$instance"})
    said=no
    grep -qF -- "$message" "$WORK/$name.err" && said=yes
    check "$path" "$rss" "$cpu" "$base_rss" "$base_cpu" "$said"
done

# The app on a settings file of 300 MB, beside an ordinary one, each
# started in a scratch home of its own, until its first frame.
if [ -x "$APP" ] && command -v Xvfb >/dev/null; then
    # shellcheck source=bench/Reliability/xvfb-session.sh
    source bench/Reliability/xvfb-session.sh
    trap 'status=$?; rm -rf "$WORK"; (exit $status); session_cleanup' EXIT
    # Peak RSS in KB and CPU seconds at the first frame, from /proc.
    app_run() {
        local name=$1 settings=$2
        local home=$SCRATCH/$name
        mkdir -p "$home/.config/Vantora"
        [ -z "$settings" ] || cp "$settings" "$home/.config/Vantora/Vantora.conf"
        HOME=$home VANTORA_REPORT_FIRST_FRAME=1 "$APP" >"$WORK/$name.out" 2>"$WORK/$name.err" &
        app_pid=$!
        for _ in $(seq 600); do
            grep -q "first frame" "$WORK/$name.err" && break
            sleep 0.1
        done
        local rss ticks
        rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$app_pid/status")
        ticks=$(awk '{ print $14 + $15 }' "/proc/$app_pid/stat")
        kill "$app_pid"
        wait "$app_pid" 2>/dev/null || true
        app_pid=
        echo "$rss $(echo "scale=2; $ticks / $(getconf CLK_TCK)" | bc)"
    }
    printf '[machines]\naddresses=http://127.0.0.1:9100/metrics\n' >"$WORK/small.conf"
    python3 -c 'import sys
line = b"x" * 1000
with open(sys.argv[1], "wb") as f:
    f.write(b"[General]\n")
    for i in range(300 * 1024):
        f.write(b"k%d=%s\n" % (i, line))' "$WORK/huge.conf"
    before=$(sha256sum <"$WORK/huge.conf")
    echo
    echo "the app until its first frame, on its settings file"
    read -r app_rss app_cpu < <(app_run usual "$WORK/small.conf")
    printf '%-22s %8d KB %11s %7.2f s\n' "a few bytes" "$app_rss" "" "$app_cpu"
    passes=1
    read -r rss cpu < <(app_run huge "$WORK/huge.conf")
    said=no
    grep -q "Vantora.conf" "$WORK/huge.err" && said=yes
    check "300 MB" "$rss" "$cpu" "$app_rss" "$app_cpu" "$said"
    if [ "$(sha256sum <"$SCRATCH/huge/.config/Vantora/Vantora.conf")" != "$before" ]; then
        echo "FAIL: the refused settings file was written over"
        failures=$((failures + 1))
    fi
else
    echo "(no app or no Xvfb: the app's run left out)"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures limit(s) missed"
    exit 1
fi
echo "every limit held"
