#!/usr/bin/env bash
# Measures the real app as a user runs it, side by side with what it is
# compared to, all in one run so that the machine's drift hits them alike.
# At the same time, each on its own Xvfb (1280x800x24), it starts:
#   - Vantora with Qt's default theme (software renderer, as it starts);
#   - Vantora as on a GNOME desktop (XDG_CURRENT_DESKTOP=GNOME, so Qt loads
#     the gtk3 platform theme when qt6-gtk-platformtheme is installed);
#   - the floor: bare_window (bench/Dashboard, built here with CMake), a bare
#     Qt Quick window of the same size, software renderer, that changes one
#     rectangle once a second;
#   - gnome-system-monitor on its Resources tab, when it is installed.
# After a warm-up of BENCH_WARMUP seconds (default 35: the graphs are full
# by then) it measures BENCH_SECONDS (default 60) and prints for each:
#   - the steady CPU rate, CPU seconds a minute over the measured span (from
#     the threads' run times in /proc/PID/task/*/schedstat, in ns), and the
#     ratios to the floor and to gnome-system-monitor;
#   - start-up CPU apart: CPU seconds up to the first frame and over the
#     whole warm-up (utime + stime of /proc/PID/stat);
#   - the time from launch to the first frame (the "first frame:" line that
#     VANTORA_REPORT_FIRST_FRAME=1 makes the app and the floor print);
#   - resident memory at the end and at its peak (VmRSS, VmHWM), PSS and
#     private dirty (smaps_rollup), in MB of 10^6 bytes.
# Then it runs Vantora with OpenGL (QSG_RHI_BACKEND=opengl, Mesa's llvmpipe)
# alone for BENCH_GL_SECONDS (default 20), to compare and to see that it
# draws. Screenshots of every display go to $BUILD_DIR/app-bench-<run>.png.
#
# Goals, for Vantora: steady CPU at most 2x the floor and at most 1/10 of
# gnome-system-monitor (when measured); peak RSS at most 60 MB with the
# default theme and as on GNOME; first frame within 300 ms. It exits non-zero
# when one is missed or when a window does not show and draw.
#
#   bench/Dashboard/app-bench.sh                      # build, then measure
#   BENCH_SECONDS=30 BUILD_DIR=build/x bench/Dashboard/app-bench.sh
#   APP=path/to/vantora FLOOR=path/to/bare_window bench/Dashboard/app-bench.sh
#   BENCH_DISPLAY_FROM=150 ...   # use displays :150, :151, ... (else free ones)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${APP_BENCH_PACKAGES[@]}"

warmup=${BENCH_WARMUP:-35} seconds=${BENCH_SECONDS:-60} gl_seconds=${BENCH_GL_SECONDS:-20}
floor_ratio_goal=2 gsm_ratio_goal=0.1 rss_goal=60 frame_goal=300
BUILD_DIR=${BUILD_DIR:-build/reliability}
ticks_per_second=$(getconf CLK_TCK)

if [ -z "${APP:-}" ]; then
    vantora_use_ninja "$BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=OFF \
        -DVANTORA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-6}" --target vantora >/dev/null
    APP=$BUILD_DIR/Vantora/vantora
fi
if [ -z "${FLOOR:-}" ]; then
    vantora_use_ninja "$BUILD_DIR/floor"
    cmake -S bench/Dashboard -B "$BUILD_DIR/floor" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR/floor" --parallel "${JOBS:-6}" >/dev/null
    FLOOR=$BUILD_DIR/floor/bare_window
fi
mkdir -p "$BUILD_DIR"

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/vantora-bench.XXXXXX")
mkdir -p "$SCRATCH/home" "$SCRATCH/runtime"
chmod 700 "$SCRATCH/runtime"
declare -A PID XVFB DISPLAY_OF LAUNCHED
next_display=${BENCH_DISPLAY_FROM:-}

cleanup() {
    local status=$? p
    for p in "${PID[@]}" "${XVFB[@]}"; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
    done
    [ "${KEEP_SCRATCH:-0}" = 1 ] || rm -rf "$SCRATCH"
    exit "$status"
}
trap cleanup EXIT

# A private Xvfb for one run: on the next display from BENCH_DISPLAY_FROM,
# else on a free one that Xvfb picks itself (-displayfd).
start_display() {
    local label=$1 file=$SCRATCH/$1.display
    if [ -n "$next_display" ]; then
        Xvfb ":$next_display" -screen 0 1280x800x24 -nolisten tcp >"$SCRATCH/$label.xvfb" 2>&1 &
        echo "$next_display" >"$file"
        next_display=$((next_display + 1))
        XVFB[$label]=$!
        for _ in $(seq 100); do
            [ -e "/tmp/.X11-unix/X$(cat "$file")" ] && break
            sleep 0.1
        done
    else
        Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$file" \
            >"$SCRATCH/$label.xvfb" 2>&1 &
        XVFB[$label]=$!
        for _ in $(seq 100); do
            [ -s "$file" ] && break
            sleep 0.1
        done
    fi
    [ -s "$file" ] || { echo "Xvfb did not start" >&2; cat "$SCRATCH/$label.xvfb" >&2; exit 1; }
    DISPLAY_OF[$label]=":$(cat "$file")"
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
        pnmtopng >"$BUILD_DIR/app-bench-$1.png" 2>/dev/null
}
memory() {
    local label=$1 pid=${PID[$1]}
    RSS[$label]=$(awk '/^VmRSS:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$pid/status")
    HWM[$label]=$(awk '/^VmHWM:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$pid/status")
    PSS[$label]=$(awk '/^Pss:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$pid/smaps_rollup")
    DIRTY[$label]=$(awk '/^Private_Dirty:/ { printf "%.1f", $2 * 1024 / 1e6 }' \
        "/proc/$pid/smaps_rollup")
}

runs=(floor vantora gnome)
have_gsm=0
command -v gnome-system-monitor >/dev/null && have_gsm=1 && runs+=(gsm)
load_before=$(uptime)

launch floor -- "$FLOOR"
launch vantora -- "$APP"
launch gnome XDG_CURRENT_DESKTOP=GNOME -- "$APP"
if [ "$have_gsm" = 1 ]; then
    # No session bus and settings kept in memory: it writes nothing.
    launch gsm GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 -- gnome-system-monitor -r
fi
status=0
for label in floor vantora gnome; do
    await_first_frame "$label" || status=1
done

start_us=$(awk -v a="${LAUNCHED[floor]}" 'BEGIN { print a }')
while [ "$(now_us)" -lt $((start_us + warmup * 1000000)) ]; do sleep 0.1; done
for label in "${runs[@]}"; do
    if ! kill -0 "${PID[$label]}" 2>/dev/null; then
        NOTE[$label]="exited during the warm-up"
        status=1
        continue
    fi
    WARM_TICKS[$label]=$(cpu_ticks "${PID[$label]}")
    CPU0[$label]=$(cpu_ns "${PID[$label]}") T0[$label]=$(now_us)
    THREADS0[$label]=$(threads "${PID[$label]}")
done
while [ "$(now_us)" -lt $((start_us + (warmup + seconds) * 1000000)) ]; do sleep 0.1; done
for label in "${runs[@]}"; do
    [ -n "${CPU0[$label]:-}" ] || continue
    if ! kill -0 "${PID[$label]}" 2>/dev/null; then
        NOTE[$label]="exited while measured"
        status=1
        continue
    fi
    CPU1[$label]=$(cpu_ns "${PID[$label]}") T1[$label]=$(now_us)
    THREADS1[$label]=$(threads "${PID[$label]}")
    memory "$label"
    screenshot "$label"
done
for label in vantora gnome; do
    [ -n "${CPU1[$label]:-}" ] || continue
    colours=$(window_colours "$label")
    if [ "$colours" -lt 16 ]; then
        NOTE[$label]="the screen shows only $colours colours: not drawn"
        status=1
    fi
done
load_after=$(uptime)
for label in "${runs[@]}"; do
    kill "${PID[$label]}" 2>/dev/null && wait "${PID[$label]}" 2>/dev/null || true
    kill "${XVFB[$label]}" 2>/dev/null && wait "${XVFB[$label]}" 2>/dev/null || true
    unset "PID[$label]" "XVFB[$label]"
done

# CPU seconds a minute over the measured span.
declare -A RATE
for label in "${runs[@]}"; do
    [ -n "${CPU1[$label]:-}" ] || continue
    RATE[$label]=$(awk -v c0="${CPU0[$label]}" -v c1="${CPU1[$label]}" -v t0="${T0[$label]}" \
        -v t1="${T1[$label]}" 'BEGIN { printf "%.4f", (c1 - c0) / 1e9 / ((t1 - t0) / 1e6) * 60 }')
    [ "${THREADS0[$label]}" = "${THREADS1[$label]}" ] ||
        NOTE[$label]="${NOTE[$label]:-}threads ${THREADS0[$label]} -> ${THREADS1[$label]} while measured"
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
        screenshot opengl
    fi
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
at_most() { awk -v v="$1" -v t="$2" 'BEGIN { print (v != "" && v <= t) ? "ok" : "MISS" }'; }
cpu_s() { awk -v t="$1" -v hz="$ticks_per_second" 'BEGIN { if (t == "") print "-"; else printf "%.2f", t / hz }'; }

echo "Side by side in one run, each on its own Xvfb 1280x800x24: ${warmup} s warm-up, then ${seconds} s measured"
echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
echo "load before: $load_before"
echo "load after:  $load_after"
declare -A NAME=([floor]="bare window (floor)" [vantora]="Vantora, default theme"
    [gnome]="Vantora, GNOME desktop" [gsm]="gnome-system-monitor -r")
printf '%-24s %11s %8s %8s %12s %10s %9s %8s %8s %6s %6s\n' run "CPU-s/min" "x floor" \
    "x gsm" "start CPU-s" "warm-up" "1st frame" "RSS MB" "peak MB" PSS dirty
for label in "${runs[@]}"; do
    r=${RATE[$label]:-}
    printf '%-24s %11s %8s %8s %12s %10s %9s %8s %8s %6s %6s\n' "${NAME[$label]}" "${r:--}" \
        "$([ -n "$r" ] && ratio "$r" "${RATE[floor]:-0}" || echo -)" \
        "$([ -n "$r" ] && [ -n "${RATE[gsm]:-}" ] && ratio "$r" "${RATE[gsm]}" || echo -)" \
        "$(cpu_s "${START_TICKS[$label]:-}")" "$(cpu_s "${WARM_TICKS[$label]:-}")" \
        "${FRAME[$label]:--}" "${RSS[$label]:--}" "${HWM[$label]:--}" "${PSS[$label]:--}" \
        "${DIRTY[$label]:--}"
    [ -z "${NOTE[$label]:-}" ] || echo "    ${NOTE[$label]}"
done
echo "(start CPU-s: up to the first frame; warm-up: CPU-s over the first ${warmup} s; MB are 10^6 bytes)"
printf 'Vantora with OpenGL, alone for %s s: %s CPU-s/min, first frame %s ms, peak RSS %s MB\n' \
    "$gl_seconds" "${gl_rate:--}" "${gl_frame:--}" "${gl_hwm:--}"
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] ||
    echo "note: qt6-gtk-platformtheme is not installed: the GNOME run used Qt's own theme"
[ "$have_gsm" = 1 ] || echo "note: gnome-system-monitor is not installed: not measured"

goal() {
    local what=$1 value=$2 limit=$3 verdict
    verdict=$(at_most "$value" "$limit")
    printf '  %-44s %10s  (<= %s)  %s\n' "$what" "${value:--}" "$limit" "$verdict"
    [ "$verdict" = ok ] || status=1
}
echo "goals:"
goal "steady CPU, Vantora / floor" "$(ratio "${RATE[vantora]:-}" "${RATE[floor]:-0}")" \
    "$floor_ratio_goal"
if [ -n "${RATE[gsm]:-}" ]; then
    goal "steady CPU, Vantora / gnome-system-monitor" \
        "$(ratio "${RATE[vantora]:-}" "${RATE[gsm]}")" "$gsm_ratio_goal"
fi
goal "peak RSS MB, default theme" "${HWM[vantora]:-}" "$rss_goal"
goal "peak RSS MB, GNOME desktop" "${HWM[gnome]:-}" "$rss_goal"
goal "first frame ms, default theme" "${FRAME[vantora]:-}" "$frame_goal"
for label in "${runs[@]}" opengl; do
    [ ! -e "$BUILD_DIR/app-bench-$label.png" ] || echo "screenshot: $BUILD_DIR/app-bench-$label.png"
done
for label in vantora gnome opengl; do
    if grep -qv '^first frame: ' "$SCRATCH/$label.log" 2>/dev/null; then
        echo "Vantora printed ($label):"
        grep -v '^first frame: ' "$SCRATCH/$label.log" | sed 's/^/    /'
    fi
done
[ "$status" -eq 0 ] && echo "every goal met" || echo "a goal was missed"
exit "$status"
