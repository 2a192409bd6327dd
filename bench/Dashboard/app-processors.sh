#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the app costs with many processors: side by side in one run, each on
# its own Xvfb (1920x1080x24, the pointer parked in a corner), Vantora on
# this machine's own /proc/stat and on fake ones with BENCH_PROCESSORS
# processors (default "64 256 1024"). A fake /proc/stat is a regular file,
# bind-mounted over /proc/stat in a private mount namespace of the app's
# own, and rewritten in place once a second with every processor at a
# changing load. After BENCH_WARMUP seconds (35: the graphs are full) it
# measures BENCH_SECONDS (60) and prints, per run, CPU seconds a minute (from
# /proc/PID/task/*/schedstat), the ratio to the real-processor run, and the
# resident set at the end and at its peak (MB of 10^6 bytes).
#
# The mount namespace needs root: without it the script says so and skips
# (exit 0). COMPARE_APP=path/to/another/vantora runs that build beside APP
# at every count too (for before-and-after figures in one run).
# BENCH_ACCESSIBILITY=1 runs each app as a screen reader finds it: on a
# private session bus with the accessibility bus up and enabled, so that
# the app's accessibility is on (what it costs with a screen reader,
# less the screen reader's own queries).
#
#   sudo bench/Dashboard/app-processors.sh
#   BENCH_PROCESSORS="1024" BENCH_SECONDS=30 bench/Dashboard/app-processors.sh
#   APP=build/x/Vantora/vantora COMPARE_APP=/tmp/old/vantora bench/Dashboard/app-processors.sh
#   BENCH_ACCESSIBILITY=1 BENCH_PROCESSORS="1024" bench/Dashboard/app-processors.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "app-processors: needs root for a private mount namespace (unshare -m); skipped"
    exit 0
fi

source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${APP_BENCH_PACKAGES[@]}"
accessibility=${BENCH_ACCESSIBILITY:-0}
[ "$accessibility" = 1 ] && scripts/ensure-packages.sh "${ATSPI_PACKAGES[@]}"

warmup=${BENCH_WARMUP:-35} seconds=${BENCH_SECONDS:-60}
read -r -a counts <<<"${BENCH_PROCESSORS:-64 256 1024}"
BUILD_DIR=${BUILD_DIR:-build/reliability}
if [ -z "${APP:-}" ]; then
    vantora_use_ninja "$BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=OFF \
        -DVANTORA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-6}" --target vantora >/dev/null
    APP=$BUILD_DIR/Vantora/vantora
fi

# One display a run, started by launch.
XVFB_SESSION_DISPLAY=0
XVFB_SCREEN=1920x1080x24
source bench/Reliability/xvfb-session.sh
declare -A PID DISPLAY_OF CPU0 CPU1 T0 T1 RSS HWM NOTE WRAPPER
writer=

cleanup() {
    local status=$? p
    for p in "${PID[@]}" "${WRAPPER[@]}" $writer; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
    done
    session_cleanup "$status"
}
trap cleanup EXIT

# The fake /proc/stat files, stat-N, rewritten in place once a second: the
# same length each time (fixed-width counters), so a read never sees one
# cut short. Each processor's load wanders between 0 and 100 %.
cat >"$SCRATCH/writer.py" <<'PY'
import os, random, sys, time
folder, counts = sys.argv[1], [int(n) for n in sys.argv[2:]]
rng = random.Random(1)
state = {}
for n in counts:
    state[n] = {"ticks": [[0] * 8 for _ in range(n)], "load": [rng.random() for _ in range(n)]}

def text(n):
    s = state[n]
    lines = []
    total = [0] * 8
    for i, t in enumerate(s["ticks"]):
        s["load"][i] = min(1.0, max(0.0, s["load"][i] + rng.uniform(-0.2, 0.2)))
        busy = round(100 * s["load"][i])
        t[0] += busy
        t[3] += 100 - busy
        total = [a + b for a, b in zip(total, t)]
        lines.append("cpu%d %s 0 0" % (i, " ".join("%012d" % v for v in t)))
    head = "cpu  %s 0 0" % " ".join("%014d" % v for v in total)
    tail = ["intr 0", "ctxt %012d" % 0, "btime 1700000000", "processes %08d" % 1,
            "procs_running 1", "procs_blocked 0", "softirq 0 0 0 0 0 0 0 0 0 0 0"]
    return ("\n".join([head] + lines + tail) + "\n").encode()

fds = {n: os.open(os.path.join(folder, "stat-%d" % n), os.O_RDWR | os.O_CREAT, 0o644) for n in counts}
while True:
    for n, fd in fds.items():
        os.pwrite(fd, text(n), 0)
    sys.stdout.write("written\n")
    sys.stdout.flush()
    time.sleep(1 - time.time() % 1)
PY
python3 "$SCRATCH/writer.py" "$SCRATCH" "${counts[@]}" >"$SCRATCH/writer.log" 2>&1 &
writer=$!
for _ in $(seq 100); do
    [ -s "$SCRATCH/writer.log" ] && break
    sleep 0.1
done

start_display() {
    xvfb_start "$1"
    DISPLAY_OF[$1]=$XVFB_DISPLAY
}

now_us() { date +%s%6N; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# launch <label> <app> <processors or "real">
launch() {
    local label=$1 app=$2 count=$3
    start_display "$label"
    local run=("$app")
    if [ "$count" != real ]; then
        # unshare execs the shell, which execs the app: PID is the app's.
        run=(unshare -m --propagation private sh -c \
            'mount --bind "$0" /proc/stat && exec "$1"' "$SCRATCH/stat-$count" "$app")
    fi
    if [ "$accessibility" = 1 ]; then
        # On a bus of its own with the accessibility bus enabled; the app
        # is exec'd by a shell that first tells its process id, and the
        # accessibility bus goes with the app.
        run=(dbus-run-session -- sh -c '
            /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
            launcher=$!
            sleep 0.5
            dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
                org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
                string:IsEnabled variant:boolean:true >/dev/null
            (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill $launcher) &
            echo $$ >"$0"
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"' "$SCRATCH/$label.pid" "${run[@]}")
    fi
    env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME \
        -u QT_STYLE_OVERRIDE -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
        HOME="$SCRATCH/home" XDG_RUNTIME_DIR="$SCRATCH/runtime" QT_QPA_PLATFORM=xcb \
        DISPLAY="${DISPLAY_OF[$label]}" "${run[@]}" >"$SCRATCH/$label.log" 2>&1 &
    PID[$label]=$!
    if [ "$accessibility" = 1 ]; then
        WRAPPER[$label]=$!
        for _ in $(seq 50); do
            [ -s "$SCRATCH/$label.pid" ] && break
            sleep 0.1
        done
        PID[$label]=$(cat "$SCRATCH/$label.pid")
    fi
}

apps=(after)
declare -A APP_OF=([after]=$APP)
if [ -n "${COMPARE_APP:-}" ]; then
    apps=(before after)
    APP_OF[before]=$COMPARE_APP
fi
labels=()
for count in real "${counts[@]}"; do
    for a in "${apps[@]}"; do
        labels+=("$a-$count")
        launch "$a-$count" "${APP_OF[$a]}" "$count"
    done
done
start_us=$(now_us)
sleep 3
for label in "${labels[@]}"; do
    DISPLAY=${DISPLAY_OF[$label]} xdotool mousemove 1919 1079 2>/dev/null || true
done
while [ "$(now_us)" -lt $((start_us + warmup * 1000000)) ]; do sleep 0.1; done
for label in "${labels[@]}"; do
    if ! kill -0 "${PID[$label]}" 2>/dev/null; then
        NOTE[$label]="exited during the warm-up"
        continue
    fi
    CPU0[$label]=$(cpu_ns "${PID[$label]}") T0[$label]=$(now_us)
done
while [ "$(now_us)" -lt $((start_us + (warmup + seconds) * 1000000)) ]; do sleep 0.1; done
for label in "${labels[@]}"; do
    [ -n "${CPU0[$label]:-}" ] || continue
    if ! kill -0 "${PID[$label]}" 2>/dev/null; then
        NOTE[$label]="exited while measured"
        continue
    fi
    CPU1[$label]=$(cpu_ns "${PID[$label]}") T1[$label]=$(now_us)
    RSS[$label]=$(awk '/^VmRSS:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/${PID[$label]}/status")
    HWM[$label]=$(awk '/^VmHWM:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/${PID[$label]}/status")
    DISPLAY=${DISPLAY_OF[$label]} xwd -root -silent | xwdtopnm 2>/dev/null |
        pnmtopng >"$SCRATCH/$label.png" 2>/dev/null || true
done

declare -A RATE
for label in "${labels[@]}"; do
    [ -n "${CPU1[$label]:-}" ] || continue
    RATE[$label]=$(awk -v c0="${CPU0[$label]}" -v c1="${CPU1[$label]}" -v t0="${T0[$label]}" \
        -v t1="${T1[$label]}" 'BEGIN { printf "%.3f", (c1 - c0) / 1e9 / ((t1 - t0) / 1e6) * 60 }')
done
real=$(grep -c '^cpu[0-9]' /proc/stat)
echo "Side by side in one run, each on its own Xvfb 1920x1080x24: ${warmup} s warm-up, ${seconds} s measured$([ "$accessibility" = 1 ] && echo ", accessibility on")"
echo "machine: $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-12s %10s %12s %8s %8s\n' build processors CPU-s/min "x $real real" "RSS MB" "peak MB"
for label in "${labels[@]}"; do
    a=${label%%-*} count=${label#*-}
    r=${RATE[$label]:-} base=${RATE[$a-real]:-}
    printf '%-8s %-12s %10s %12s %8s %8s\n' "$a" "$([ "$count" = real ] && echo "$real (real)" || echo "$count")" \
        "${r:--}" "$([ -n "$r" ] && [ -n "$base" ] && awk -v a="$r" -v b="$base" 'BEGIN { printf "%.2f", a / b }' || echo -)" \
        "${RSS[$label]:--}" "${HWM[$label]:--}"
    [ -z "${NOTE[$label]:-}" ] || echo "    ${NOTE[$label]}"
    if grep -q . "$SCRATCH/$label.log" 2>/dev/null; then
        sed 's/^/    printed: /' "$SCRATCH/$label.log" | head -3
    fi
done
if [ -n "${SHOTS:-}" ]; then
    mkdir -p "$SHOTS"
    cp "$SCRATCH"/*.png "$SHOTS"/ 2>/dev/null || true
fi
