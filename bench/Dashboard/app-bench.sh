#!/usr/bin/env bash
# Runs the real app with its window shown in a private Xvfb display for
# BENCH_SECONDS (default 60), once with the default software renderer and
# then once with OpenGL (QSG_RHI_BACKEND=opengl, Mesa's llvmpipe under
# Xvfb), and prints for each:
#   - the CPU time it used (utime + stime from /proc/PID/stat at the end), as
#     CPU seconds, CPU seconds per minute and % of one core, and the rate
#     over the second half of the run alone, once the graphs are full;
#   - its peak resident set (VmHWM from /proc/PID/status just before it is
#     stopped) in MB of 10^6 bytes;
#   - the time to its first frame, measured from this script's launch of it
#     (from the epoch time on the app's "first frame:" line) and as the app
#     itself counts it (from the start of its main()).
# Each run checks that the window is mapped and leaves a screenshot of the
# display with the app in it, as $BUILD_DIR/app-bench-<renderer>.png.
#
# Targets: at most 0.15 CPU seconds per minute, 60 MB peak RSS and 300 ms to
# the first frame. Exits non-zero when the software run misses one, or when
# it does not show and draw its window; the OpenGL run is for comparison.
#
#   bench/Dashboard/app-bench.sh                      # build, then both runs
#   BENCH_SECONDS=20 BUILD_DIR=build/x bench/Dashboard/app-bench.sh
#   APP=path/to/vantora bench/Dashboard/app-bench.sh  # no build
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${APP_BENCH_PACKAGES[@]}"

seconds=${BENCH_SECONDS:-60}
cpu_target=0.15 rss_target=60 frame_target=300
source bench/Reliability/xvfb-session.sh
BUILD_DIR=${BUILD_DIR:-build/reliability}
build_app
mkdir -p "$BUILD_DIR"
ticks_per_second=$(getconf CLK_TCK)

now_us() { date +%s%6N; }

# CPU ticks of the process: user + system, its own and its waited children's.
# The fields are counted after the ")" that ends the command name.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 + $14 + $15 }'; }

# The id of the app's top-level window ("Vantora" with class "vantora").
app_window() { xwininfo -root -tree | awk '/\("vantora" "Vantora"\)/ { print $1; exit }'; }

# One run: RUN_<field>[label] hold its figures; returns non-zero when the
# app did not show its window and draw it.
declare -A RUN_CPU RUN_CPU_LATE RUN_RSS RUN_FRAME RUN_FRAME_APP RUN_COLOURS RUN_NOTE
run_app() {
    local label=$1
    shift
    local log=$SCRATCH/$label.log shot=$BUILD_DIR/app-bench-$label.png
    local launched end half_ticks half_at_us end_ticks end_at_us rss_kb line window

    launched=$(now_us)
    env "$@" VANTORA_REPORT_FIRST_FRAME=1 "$APP" >"$log" 2>&1 &
    app_pid=$!
    end=$((launched + seconds * 1000000))

    # The first frame, then the window: both within 10 s.
    line=
    while [ -z "$line" ] && [ "$(now_us)" -lt $((launched + 10000000)) ]; do
        kill -0 "$app_pid" 2>/dev/null || break
        line=$(grep -m1 '^first frame: ' "$log" || true)
        [ -n "$line" ] || sleep 0.01
    done
    window=$(app_window)
    if [ -z "$line" ] || [ -z "$window" ] ||
        ! xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
        RUN_NOTE[$label]="no window or no first frame within 10 s"
        echo "$label: the app showed no window or drew no frame; its output:" >&2
        sed 's/^/    /' "$log" >&2
        stop_app
        return 1
    fi
    RUN_FRAME_APP[$label]=$(sed -E 's/^first frame: ([0-9.]+) ms.*/\1/' <<<"$line")
    RUN_FRAME[$label]=$(sed -E 's/.* at ([0-9]+) us since the epoch$/\1/' <<<"$line" |
        awk -v l="$launched" '{ printf "%.1f", ($1 - l) / 1000 }')

    # The second half alone: by then every graph holds its 30 readings.
    while [ "$(now_us)" -lt $((end - seconds * 500000)) ]; do sleep 0.1; done
    half_ticks=$(cpu_ticks "$app_pid") half_at_us=$(now_us)
    while [ "$(now_us)" -lt "$end" ]; do sleep 0.1; done
    if ! kill -0 "$app_pid" 2>/dev/null; then
        RUN_NOTE[$label]="the app exited early"
        echo "$label: the app exited early; its output:" >&2
        sed 's/^/    /' "$log" >&2
        app_pid=
        return 1
    fi
    end_ticks=$(cpu_ticks "$app_pid") end_at_us=$(now_us)
    rss_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")

    # A window that draws shows the dashboard's colours and its text's
    # antialiasing: far more than the few of an empty one.
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot" 2>/dev/null
    RUN_COLOURS[$label]=$(xwd -id "$window" -silent | xwdtopnm 2>/dev/null |
        ppmhist -noheader 2>/dev/null | wc -l)
    stop_app

    awk -v t="$end_ticks" -v hz="$ticks_per_second" -v s="$(((end_at_us - launched) / 1000))" \
        -v ht="$half_ticks" -v hs="$(((end_at_us - half_at_us) / 1000))" -v kb="$rss_kb" '
        BEGIN {
            printf "%.2f %.3f %.3f %.1f\n", t / hz, t / hz / (s / 1000) * 60,
                (t - ht) / hz / (hs / 1000) * 60, kb * 1024 / 1e6
        }' >"$SCRATCH/figures"
    read -r cpu per_minute late_per_minute rss_mb <"$SCRATCH/figures"
    RUN_CPU[$label]="$cpu $per_minute"
    RUN_CPU_LATE[$label]=$late_per_minute
    RUN_RSS[$label]=$rss_mb
    if [ "${RUN_COLOURS[$label]}" -lt 16 ]; then
        RUN_NOTE[$label]="the window shows only ${RUN_COLOURS[$label]} colours: not drawn"
        return 1
    fi
}

stop_app() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    app_pid=
}

# Prints "ok" or "MISS" for a figure against its target (at most).
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "ok" : "MISS" }'; }

status=0
run_app software || status=1
run_app opengl QSG_RHI_BACKEND=opengl || true

echo "Vantora under Xvfb (1280x800x24), $seconds s per renderer, window 1100x730 shown"
echo "machine: $(nproc) cores (nproc), $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
printf '%-9s %7s %22s %12s %13s %18s %21s %10s %8s\n' renderer CPU-s \
    "CPU-s/min (<=$cpu_target)" "% of a core" "2nd half/min" "peak RSS MB (<=$rss_target)" \
    "1st frame ms (<=$frame_target)" "in-app ms" colours
for label in software opengl; do
    if [ -z "${RUN_RSS[$label]:-}" ]; then
        printf '%-9s %s\n' "$label" "no figures: ${RUN_NOTE[$label]:-}"
        continue
    fi
    read -r cpu per_minute <<<"${RUN_CPU[$label]}"
    core=$(awk -v m="$per_minute" 'BEGIN { printf "%.2f", m / 60 * 100 }')
    v_cpu=$(verdict "$per_minute" "$cpu_target")
    v_rss=$(verdict "${RUN_RSS[$label]}" "$rss_target")
    v_frame=$(verdict "${RUN_FRAME[$label]}" "$frame_target")
    printf '%-9s %7s %17s %4s %12s %13s %13s %4s %16s %4s %10s %8s\n' "$label" "$cpu" \
        "$per_minute" "$v_cpu" "$core" "${RUN_CPU_LATE[$label]}" "${RUN_RSS[$label]}" "$v_rss" \
        "${RUN_FRAME[$label]}" "$v_frame" "${RUN_FRAME_APP[$label]}" "${RUN_COLOURS[$label]}"
    [ -z "${RUN_NOTE[$label]:-}" ] || echo "          ${RUN_NOTE[$label]}"
    if [ "$label" = software ] && [ "$v_cpu$v_rss$v_frame" != okokok ]; then
        status=1
    fi
done
for label in software opengl; do
    [ -z "${RUN_COLOURS[$label]:-}" ] || echo "screenshot ($label): $BUILD_DIR/app-bench-$label.png"
done
for label in software opengl; do
    if grep -qv '^first frame: ' "$SCRATCH/$label.log" 2>/dev/null; then
        echo "the app printed ($label):"
        grep -v '^first frame: ' "$SCRATCH/$label.log" | sed 's/^/    /'
    fi
done
[ "$status" -eq 0 ] && echo "software run: every target met" || echo "software run: target missed"
exit "$status"
