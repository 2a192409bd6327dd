#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the real app as a user runs it, side by side with what it is
# compared to, all in one run so that the machine's drift hits them alike.
# It makes two rounds, idle and loaded: in the loaded one three spinners of
# its own keep the processors busy at a changing, random duty, as on a
# machine at work (the figures and graphs then change every pass). In each
# round it starts at the same time, each GUI on its own Xvfb (1280x800x24,
# the pointer parked in a corner):
#   - Vantora with Qt's default theme (software renderer, as it starts);
#   - Vantora as on a GNOME desktop (XDG_CURRENT_DESKTOP=GNOME, so Qt loads
#     the gtk3 platform theme when qt6-gtk-platformtheme is installed);
#   - the floor: bare_window (bench/Dashboard, built here with CMake), a bare
#     Qt Quick window of the same size, software renderer, that changes one
#     rectangle once a second;
#   - the engine alone: monitor_probe (bench/Monitor), no window;
#   - gnome-system-monitor on its Resources tab with its graphs updated once
#     a second (graph-update-interval 1000; its default is ten times a
#     second), and conky (conky-std) showing the same figures at 1 s, when
#     installed (BENCH_PEERS=0 leaves them out; the app-bench-peers group of
#     scripts/packages.txt installs them).
# After a warm-up of BENCH_WARMUP seconds (default 35: the graphs are full
# by then) it measures BENCH_SECONDS (default 60) and prints for each:
#   - the steady CPU rate, CPU seconds a minute over the measured span (from
#     the threads' run times in /proc/PID/task/*/schedstat, in ns: a tick is
#     too coarse), of the program alone and with its X server, and
#     Vantora's ratios to the floor (bare window and engine alone), to
#     gnome-system-monitor and to conky, each with its X server;
#   - start-up CPU apart: CPU seconds up to the first frame and over the
#     whole warm-up (utime + stime of /proc/PID/stat);
#   - the time from launch to the first frame (the "first frame:" line that
#     VANTORA_REPORT_FIRST_FRAME=1 makes the app and the floor print);
#   - resident memory at the end and at its peak (VmRSS, VmHWM), PSS and
#     private dirty (smaps_rollup), in MB of 10^6 bytes.
# Then it runs Vantora with OpenGL (QSG_RHI_BACKEND=opengl, Mesa's llvmpipe)
# alone for BENCH_GL_SECONDS (default 20), to compare and to see that it
# draws. Screenshots of every display go to $BUILD_DIR/app-bench-<round>-<run>.png.
#
# Goals, for Vantora under load, each with its X server: steady CPU at most
# 1.5x the floor (bare window with its X server, plus the engine alone), at
# most 1/2 of gnome-system-monitor and at most 1/2 of conky (when
# measured); peak RSS at most 60 MB with the default theme and as on GNOME;
# first frame within 300 ms. It exits non-zero when one is missed or when a
# window does not show and draw.
#
#   bench/Dashboard/app-bench.sh                      # build, then measure
#   BENCH_SECONDS=30 BUILD_DIR=build/x bench/Dashboard/app-bench.sh
#   BENCH_ROUNDS=loaded bench/Dashboard/app-bench.sh  # one round only
#   APP=path/to/vantora FLOOR=path/to/bare_window PROBE=path/to/monitor_probe \
#       bench/Dashboard/app-bench.sh
#   BENCH_DISPLAY_FROM=150 ...   # use displays :150, :151, ... (else free ones)
#   COMPARE_APP=path/to/another/vantora ...  # that build too, beside the others
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
source scripts/generator.sh
read -r -a APP_BENCH_PEER_PACKAGES <<<"$(vantora_package_group app-bench-peers)"
peers=()
[ "${BENCH_PEERS:-1}" = 0 ] || peers=("${APP_BENCH_PEER_PACKAGES[@]}")
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${APP_BENCH_PACKAGES[@]}" "${peers[@]}"

warmup=${BENCH_WARMUP:-35} seconds=${BENCH_SECONDS:-60} gl_seconds=${BENCH_GL_SECONDS:-20}
read -r -a rounds <<<"${BENCH_ROUNDS:-idle loaded}"
floor_ratio_goal=1.5 peer_ratio_goal=0.5 rss_goal=60 frame_goal=300
BUILD_DIR=${BUILD_DIR:-build/reliability}
ticks_per_second=$(getconf CLK_TCK)

if [ -z "${APP:-}" ] || [ -z "${PROBE:-}" ]; then
    vantora_use_ninja "$BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=OFF \
        -DVANTORA_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-6}" --target vantora monitor_probe >/dev/null
    APP=${APP:-$BUILD_DIR/Vantora/vantora}
    PROBE=${PROBE:-$BUILD_DIR/bench/Monitor/monitor_probe}
fi
if [ -z "${FLOOR:-}" ]; then
    vantora_use_ninja "$BUILD_DIR/floor"
    cmake -S bench/Dashboard -B "$BUILD_DIR/floor" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR/floor" --parallel "${JOBS:-6}" >/dev/null
    FLOOR=$BUILD_DIR/floor/bare_window
fi
mkdir -p "$BUILD_DIR"

# A private Xvfb for each run, started by launch: on the next display from
# BENCH_DISPLAY_FROM, else on a free one that Xvfb picks itself.
XVFB_SESSION_DISPLAY=0
XVFB_DISPLAY_FROM=${BENCH_DISPLAY_FROM:-}
source bench/Reliability/xvfb-session.sh
declare -A PID XVFB DISPLAY_OF LAUNCHED
spinners=()

cleanup() {
    local status=$? p
    for p in "${PID[@]}" "${spinners[@]}"; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
    done
    session_cleanup "$status"
}
trap cleanup EXIT

start_display() {
    xvfb_start "$1"
    XVFB[$1]=$XVFB_PID DISPLAY_OF[$1]=$XVFB_DISPLAY
}

now_us() { date +%s%6N; }
# CPU ticks of the process, every thread's, the exited ones too.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Nanoseconds the process's live threads have run: finer than the ticks.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
threads() { ls "/proc/$1/task" | wc -l; }

# Starts a run: launch <label> <env>... -- <command>...
launch() {
    local label=$1 envs=()
    shift
    while [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    shift
    start_display "$label"
    LAUNCHED[$label]=$(now_us)
    env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME \
        -u QT_STYLE_OVERRIDE -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
        HOME="$SCRATCH/home" XDG_RUNTIME_DIR="$SCRATCH/runtime" QT_QPA_PLATFORM=xcb \
        DISPLAY="${DISPLAY_OF[$label]}" VANTORA_REPORT_FIRST_FRAME=1 "${envs[@]}" "$@" \
        >"$SCRATCH/$label.log" 2>&1 &
    PID[$label]=$!
}

# Waits up to 10 s for a run's "first frame:" line; sets FRAME[label] and
# START_TICKS[label] (the CPU used by then).
declare -A FRAME START_TICKS WARM_TICKS CPU0 CPU1 T0 T1 THREADS0 THREADS1 RSS HWM PSS DIRTY NOTE
await_first_frame() {
    local label=$1 line= pid=${PID[$1]}
    while [ -z "$line" ] && [ "$(now_us)" -lt $((LAUNCHED[$label] + 10000000)) ]; do
        kill -0 "$pid" 2>/dev/null || break
        line=$(grep -m1 '^first frame: ' "$SCRATCH/$label.log" || true)
        [ -n "$line" ] || sleep 0.005
    done
    if [ -z "$line" ]; then
        NOTE[$label]="no first frame within 10 s"
        return 1
    fi
    START_TICKS[$label]=$(cpu_ticks "$pid")
    # Xvfb keeps the pointer in the middle of the screen, over a processor
    # graph, whose tooltip would then stay open. Measure the window as it
    # runs beside the user's work, with the pointer elsewhere. (Moved once
    # the app is connected: Xvfb puts the pointer back whenever its last
    # client leaves.)
    DISPLAY=${DISPLAY_OF[$label]} xdotool mousemove 1279 799
    FRAME[$label]=$(sed -E 's/.* at ([0-9]+) us since the epoch$/\1/' <<<"$line" |
        awk -v l="${LAUNCHED[$label]}" '{ printf "%.1f", ($1 - l) / 1000 }')
}

window_colours() {
    DISPLAY=${DISPLAY_OF[$1]} xwd -root -silent | xwdtopnm 2>/dev/null |
        ppmhist -noheader 2>/dev/null | wc -l
}
screenshot() {
    DISPLAY=${DISPLAY_OF[$1]} xwd -root -silent | xwdtopnm 2>/dev/null |
        pnmtopng >"$BUILD_DIR/app-bench-$2.png" 2>/dev/null
}
memory() {
    local label=$1 pid=${PID[$1]}
    RSS[$label]=$(awk '/^VmRSS:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$pid/status")
    HWM[$label]=$(awk '/^VmHWM:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$pid/status")
    PSS[$label]=$(awk '/^Pss:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$pid/smaps_rollup")
    DIRTY[$label]=$(awk '/^Private_Dirty:/ { printf "%.1f", $2 * 1024 / 1e6 }' \
        "/proc/$pid/smaps_rollup")
}

# The load of the loaded round: three spinners, each busy for a share of
# every 100 ms slice that changes at random every 0.5 to 2 s.
cat >"$SCRATCH/spinner.py" <<'PY'
import random, sys, time
rng = random.Random(int(sys.argv[1]))
while True:
    duty, until = rng.random(), time.monotonic() + rng.uniform(0.5, 2.0)
    while time.monotonic() < until:
        start = time.monotonic()
        while time.monotonic() - start < 0.1 * duty:
            pass
        time.sleep(max(0.0, 0.1 - (time.monotonic() - start)))
PY
start_load() {
    local i
    for i in 1 2 3; do
        python3 "$SCRATCH/spinner.py" "$i" &
        spinners+=($!)
    done
}
stop_load() {
    local p
    for p in "${spinners[@]}"; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
    done
    spinners=()
}

# conky showing what Vantora shows, at 1 s: overall and per-processor CPU,
# memory and the root file system with their graphs, and the download and
# upload rates of the interface of the default route.
net_interface=$(ip route show default 2>/dev/null | awk '{ print $5; exit }')
net_interface=${net_interface:-eth0}
{
    echo "conky.config = { update_interval = 1, out_to_x = true, out_to_console = false,"
    echo "  own_window = true, own_window_type = 'normal', double_buffer = true,"
    echo "  use_xft = true, font = 'DejaVu Sans Mono:size=9', minimum_width = 1100,"
    echo "  minimum_height = 700, background = false, total_run_times = 0 }"
    echo "conky.text = [["
    echo 'CPU ${cpu cpu0}% ${cpugraph cpu0 40,300}'
    for ((i = 1; i <= $(nproc); i++)); do
        echo "$((i - 1)) - \${cpu cpu$i}% \${cpugraph cpu$i 20,120}"
    done
    echo 'Memory $mem / $memmax $memperc% ${memgraph 40,300}'
    echo 'Disk ${fs_used /} / ${fs_size /} free ${fs_free /} ${fs_used_perc /}%'
    echo "Download \${downspeed $net_interface} \${downspeedgraph $net_interface 40,300}"
    echo "Upload \${upspeed $net_interface} \${upspeedgraph $net_interface 40,300}"
    echo "]]"
} >"$SCRATCH/conky.conf"
# gnome-system-monitor's settings, kept in a file of the scratch folder:
# its graphs at 1 s.
mkdir -p "$SCRATCH/gsm-config/glib-2.0/settings"
printf '[org/gnome/gnome-system-monitor]\ngraph-update-interval=1000\n' \
    >"$SCRATCH/gsm-config/glib-2.0/settings/keyfile"

have_gsm=0 have_conky=0
[ "${BENCH_PEERS:-1}" = 0 ] || command -v gnome-system-monitor >/dev/null && have_gsm=1
[ "${BENCH_PEERS:-1}" = 0 ] || command -v conky >/dev/null && have_conky=1
[ "${BENCH_PEERS:-1}" != 0 ] || { have_gsm=0; have_conky=0; }

declare -A NAME=([floor]="bare window (floor)" [vantora]="Vantora, default theme"
    [gnome]="Vantora, GNOME desktop" [compare]="Vantora, COMPARE_APP" [engine]="engine alone" [gsm]="gnome-system-monitor"
    [conky]="conky")
declare -A RATE XRATE
status=0

# One round of every run side by side: run_round <round>.
run_round() {
    local round=$1 label
    runs=(floor vantora gnome engine)
    [ -z "${COMPARE_APP:-}" ] || runs+=(compare)
    [ "$have_gsm" = 0 ] || runs+=(gsm)
    [ "$have_conky" = 0 ] || runs+=(conky)
    [ "$round" != loaded ] || start_load
    local load_before
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)

    launch floor -- "$FLOOR"
    launch vantora -- "$APP"
    launch gnome XDG_CURRENT_DESKTOP=GNOME -- "$APP"
    [ -z "${COMPARE_APP:-}" ] || launch compare -- "$COMPARE_APP"
    LAUNCHED[engine]=$(now_us)
    "$PROBE" $((warmup + seconds + 60)) >/dev/null 2>&1 &
    PID[engine]=$!
    if [ "$have_gsm" = 1 ]; then
        # No session bus, and settings from the scratch folder's file.
        launch gsm GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$SCRATCH/gsm-config" \
            NO_AT_BRIDGE=1 -- gnome-system-monitor -r
    fi
    if [ "$have_conky" = 1 ]; then
        launch conky -- conky -c "$SCRATCH/conky.conf"
    fi
    for label in floor vantora gnome ${COMPARE_APP:+compare}; do
        await_first_frame "$label" || status=1
    done
    for label in gsm conky; do
        [ -n "${DISPLAY_OF[$label]:-}" ] || continue
        DISPLAY=${DISPLAY_OF[$label]} xdotool mousemove 1279 799 2>/dev/null || true
    done

    local start_us=${LAUNCHED[floor]}
    while [ "$(now_us)" -lt $((start_us + warmup * 1000000)) ]; do sleep 0.1; done
    for label in "${runs[@]}"; do
        if ! kill -0 "${PID[$label]}" 2>/dev/null; then
            NOTE[$round-$label]="exited during the warm-up"
            status=1
            continue
        fi
        WARM_TICKS[$label]=$(cpu_ticks "${PID[$label]}")
        CPU0[$label]=$(cpu_ns "${PID[$label]}") T0[$label]=$(now_us)
        X0[$label]=$([ -n "${XVFB[$label]:-}" ] && cpu_ns "${XVFB[$label]}" || echo 0)
        THREADS0[$label]=$(threads "${PID[$label]}")
    done
    while [ "$(now_us)" -lt $((start_us + (warmup + seconds) * 1000000)) ]; do sleep 0.1; done
    for label in "${runs[@]}"; do
        [ -n "${CPU0[$label]:-}" ] || continue
        if ! kill -0 "${PID[$label]}" 2>/dev/null; then
            NOTE[$round-$label]="exited while measured"
            status=1
            continue
        fi
        CPU1[$label]=$(cpu_ns "${PID[$label]}") T1[$label]=$(now_us)
        X1[$label]=$([ -n "${XVFB[$label]:-}" ] && cpu_ns "${XVFB[$label]}" || echo 0)
        THREADS1[$label]=$(threads "${PID[$label]}")
        memory "$label"
        [ -z "${XVFB[$label]:-}" ] || screenshot "$label" "$round-$label"
    done
    for label in vantora gnome; do
        [ -n "${CPU1[$label]:-}" ] || continue
        colours=$(window_colours "$label")
        if [ "$colours" -lt 16 ]; then
            NOTE[$round-$label]="the screen shows only $colours colours: not drawn"
            status=1
        fi
    done
    local load_after
    load_after=$(cut -d' ' -f1-3 /proc/loadavg)
    for label in "${runs[@]}"; do
        kill "${PID[$label]}" 2>/dev/null && wait "${PID[$label]}" 2>/dev/null || true
        [ -z "${XVFB[$label]:-}" ] || { kill "${XVFB[$label]}" 2>/dev/null && wait "${XVFB[$label]}" 2>/dev/null || true; }
        unset "PID[$label]" "XVFB[$label]" "DISPLAY_OF[$label]"
    done
    stop_load

    # CPU seconds a minute over the measured span, alone and with the X server.
    for label in "${runs[@]}"; do
        [ -n "${CPU1[$label]:-}" ] || continue
        RATE[$round-$label]=$(awk -v c0="${CPU0[$label]}" -v c1="${CPU1[$label]}" -v t0="${T0[$label]}" \
            -v t1="${T1[$label]}" 'BEGIN { printf "%.4f", (c1 - c0) / 1e9 / ((t1 - t0) / 1e6) * 60 }')
        XRATE[$round-$label]=$(awk -v c0="${CPU0[$label]}" -v c1="${CPU1[$label]}" \
            -v x0="${X0[$label]}" -v x1="${X1[$label]}" -v t0="${T0[$label]}" -v t1="${T1[$label]}" \
            'BEGIN { printf "%.4f", (c1 - c0 + x1 - x0) / 1e9 / ((t1 - t0) / 1e6) * 60 }')
        [ "${THREADS0[$label]}" = "${THREADS1[$label]}" ] ||
            NOTE[$round-$label]="${NOTE[$round-$label]:-}threads ${THREADS0[$label]} -> ${THREADS1[$label]} while measured"
    done

    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b; else print "-" }'; }
    cpu_s() { awk -v t="$1" -v hz="$ticks_per_second" 'BEGIN { if (t == "") print "-"; else printf "%.2f", t / hz }'; }
    FLOOR_X[$round]=$(awk -v a="${XRATE[$round-floor]:-0}" -v b="${RATE[$round-engine]:-0}" 'BEGIN { printf "%.4f", a + b }')
    echo "== $round: side by side, each GUI on its own Xvfb 1280x800x24: ${warmup} s warm-up, then ${seconds} s measured"
    echo "load before: $load_before; after: $load_after"
    printf '%-24s %9s %9s %8s %7s %7s %11s %8s %9s %7s %7s %5s %5s\n' run "CPU-s/min" "with X" \
        "x floor" "x gsm" "x conky" "start CPU-s" "warm-up" "1st frame" "RSS MB" "peak MB" PSS dirty
    for label in "${runs[@]}"; do
        local r=${RATE[$round-$label]:-} x=${XRATE[$round-$label]:-}
        [ "$label" != engine ] || x=$r
        printf '%-24s %9s %9s %8s %7s %7s %11s %8s %9s %7s %7s %5s %5s\n' "${NAME[$label]}" "${r:--}" \
            "${x:--}" \
            "$(ratio "$x" "${FLOOR_X[$round]}")" "$(ratio "$x" "${XRATE[$round-gsm]:-0}")" \
            "$(ratio "$x" "${XRATE[$round-conky]:-0}")" \
            "$(cpu_s "${START_TICKS[$label]:-}")" "$(cpu_s "${WARM_TICKS[$label]:-}")" \
            "${FRAME[$label]:--}" "${RSS[$label]:--}" "${HWM[$label]:--}" "${PSS[$label]:--}" \
            "${DIRTY[$label]:--}"
        [ -z "${NOTE[$round-$label]:-}" ] || echo "    ${NOTE[$round-$label]}"
    done
    echo "(with X: the program and its X server; x floor: to the bare window with its X server plus the engine alone, ${FLOOR_X[$round]} CPU-s/min)"
    FRAME_OF[$round]=${FRAME[vantora]:-} HWM_OF[$round-vantora]=${HWM[vantora]:-} HWM_OF[$round-gnome]=${HWM[gnome]:-}
    unset CPU0 CPU1 T0 T1 X0 X1 FRAME START_TICKS WARM_TICKS THREADS0 THREADS1 RSS HWM PSS DIRTY
    declare -gA CPU0 CPU1 T0 T1 X0 X1 FRAME START_TICKS WARM_TICKS THREADS0 THREADS1 RSS HWM PSS DIRTY
}

declare -A X0 X1 FLOOR_X FRAME_OF HWM_OF
echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
for round in "${rounds[@]}"; do
    run_round "$round"
done

# The OpenGL run, alone, to compare.
launch opengl QSG_RHI_BACKEND=opengl -- "$APP"
gl_rate= gl_frame= gl_hwm=
if await_first_frame opengl; then
    gl_frame=${FRAME[opengl]}
    sleep $((gl_seconds / 2))
    c0=$(cpu_ns "${PID[opengl]}") t0=$(now_us)
    sleep $((gl_seconds - gl_seconds / 2))
    if kill -0 "${PID[opengl]}" 2>/dev/null; then
        c1=$(cpu_ns "${PID[opengl]}") t1=$(now_us)
        gl_rate=$(awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" \
            'BEGIN { printf "%.4f", (c1 - c0) / 1e9 / ((t1 - t0) / 1e6) * 60 }')
        memory opengl
        gl_hwm=${HWM[opengl]}
        screenshot opengl opengl
    fi
fi
printf 'Vantora with OpenGL, alone for %s s: %s CPU-s/min, first frame %s ms, peak RSS %s MB\n' \
    "$gl_seconds" "${gl_rate:--}" "${gl_frame:--}" "${gl_hwm:--}"
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] ||
    echo "note: qt6-gtk-platformtheme is not installed: the GNOME run used Qt's own theme"
[ "$have_gsm" = 1 ] || echo "note: gnome-system-monitor is not measured"
[ "$have_conky" = 1 ] || echo "note: conky is not measured"

at_most() { awk -v v="$1" -v t="$2" 'BEGIN { print (v != "" && v != "-" && v <= t) ? "ok" : "MISS" }'; }
goal() {
    local what=$1 value=$2 limit=$3 verdict
    verdict=$(at_most "$value" "$limit")
    printf '  %-52s %10s  (<= %s)  %s\n' "$what" "${value:--}" "$limit" "$verdict"
    [ "$verdict" = ok ] || status=1
}
# The goals hold under load (the loaded round; the idle one when it is the
# only one).
g=loaded
[ -n "${XRATE[loaded-vantora]:-}" ] || g=${rounds[-1]}
echo "goals ($g):"
goal "Vantora + X / (bare window + X + engine)" "$(ratio "${XRATE[$g-vantora]:-}" "${FLOOR_X[$g]:-0}")" \
    "$floor_ratio_goal"
if [ -n "${XRATE[$g-gsm]:-}" ]; then
    goal "Vantora + X / gnome-system-monitor + X" \
        "$(ratio "${XRATE[$g-vantora]:-}" "${XRATE[$g-gsm]}")" "$peer_ratio_goal"
fi
if [ -n "${XRATE[$g-conky]:-}" ]; then
    goal "Vantora + X / conky + X" "$(ratio "${XRATE[$g-vantora]:-}" "${XRATE[$g-conky]}")" \
        "$peer_ratio_goal"
fi
goal "peak RSS MB, default theme" "${HWM_OF[$g-vantora]:-}" "$rss_goal"
goal "peak RSS MB, GNOME desktop" "${HWM_OF[$g-gnome]:-}" "$rss_goal"
goal "first frame ms, default theme" "${FRAME_OF[$g]:-}" "$frame_goal"
ls "$BUILD_DIR"/app-bench-*.png 2>/dev/null | sed 's/^/screenshot: /'
for label in vantora gnome opengl; do
    if grep -qv '^first frame: ' "$SCRATCH/$label.log" 2>/dev/null; then
        echo "Vantora printed ($label):"
        grep -v '^first frame: ' "$SCRATCH/$label.log" | sed 's/^/    /'
    fi
done
[ "$status" -eq 0 ] && echo "every goal met" || echo "a goal was missed"
exit "$status"
