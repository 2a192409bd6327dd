#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the app and the engine cost with many network interfaces: side by
# side in one run, each in a network namespace of its own holding
# BENCH_INTERFACES interfaces (default "3 1000": the loopback, then veth
# pairs, and an ifb to make the count; this kernel has veth and ifb but no
# dummy links), quiet but for a ping a second over one pair, it runs Vantora
# (each on its own Xvfb 1280x800x24, the pointer parked) and the engine
# alone (monitor_probe). After BENCH_WARMUP seconds (35) it measures
# BENCH_SECONDS (60) and prints CPU seconds a minute of each (from
# /proc/PID/task/*/schedstat: the kernel's work for the routing-socket
# dumps counts too), the ratio to the first count, and the app's resident
# set.
#
# In that namespace no link has a device behind it, so the app's default
# choice counts every one, and every one is read at every pass: the floor
# with all of them counted. BENCH_WHERE=host runs the counts above the
# first in the host's own namespace instead, beside its real links: the
# veths' ends there, named vtb<pid>h<n> (BENCH_INTERFACES less 3 of them:
# the host's own links make up the rest, here eth0 and two ifbs), their
# peers in a sink namespace of the script's, a datagram a second over the
# first. As on a container host, the default then counts the links with a
# device (eth0), and the veths are read once every 10 s. The first count
# still runs in a namespace of its own. Every veth and namespace goes on
# exit, INT and TERM; the script checks with `ip link` that none is left.
#
# Network namespaces need root: without it the script says so and skips
# (exit 0). COMPARE_APP and COMPARE_PROBE run another build's app and
# engine beside them at every count (before-and-after figures in one run).
#
#   sudo bench/Dashboard/app-interfaces.sh
#   sudo BENCH_WHERE=host bench/Dashboard/app-interfaces.sh
#   APP=... PROBE=... COMPARE_APP=/tmp/old/vantora COMPARE_PROBE=/tmp/old/monitor_probe \
#       bench/Dashboard/app-interfaces.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" != 0 ] || ! ip netns list >/dev/null 2>&1; then
    echo "app-interfaces: needs root for network namespaces (ip netns); skipped"
    exit 0
fi

source scripts/packages.sh
source scripts/generator.sh
read -r -a VETH_CHECK_PACKAGES <<<"$(vantora_package_group veth-check)"
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${RELIABILITY_PACKAGES[@]}" "${APP_BENCH_PACKAGES[@]}" "${VETH_CHECK_PACKAGES[@]}"

warmup=${BENCH_WARMUP:-35} seconds=${BENCH_SECONDS:-60}
where=${BENCH_WHERE:-namespace}
case "$where" in
namespace | host) ;;
*) echo "app-interfaces: BENCH_WHERE is namespace or host, not $where" >&2; exit 2 ;;
esac
read -r -a counts <<<"${BENCH_INTERFACES:-3 1000}"
BUILD_DIR=${BUILD_DIR:-build/reliability}
if [ -z "${APP:-}" ] || [ -z "${PROBE:-}" ]; then
    vantora_use_ninja "$BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=OFF \
        -DVANTORA_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-6}" --target vantora monitor_probe >/dev/null
    APP=${APP:-$BUILD_DIR/Vantora/vantora}
    PROBE=${PROBE:-$BUILD_DIR/bench/Monitor/monitor_probe}
fi

# One display for each app's run, started by launch.
XVFB_SESSION_DISPLAY=0
source bench/Reliability/xvfb-session.sh
declare -A PID DISPLAY_OF CPU0 CPU1 T0 T1 RSS NOTE
namespaces=() pingers=() host_links=()
host_prefix=vtb$(($$ % 100000))h

cleanup() {
    local status=$? p n
    trap - EXIT INT TERM
    for p in "${PID[@]}" "${pingers[@]}"; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
    done
    if ((${#host_links[@]})); then
        printf 'link del %s\n' "${host_links[@]}" | ip -force -batch - 2>/dev/null || true
    fi
    for n in "${namespaces[@]}"; do
        ip netns del "$n" 2>/dev/null || true
    done
    if ip -o link show | grep -q ": $host_prefix[0-9]*[@:]"; then
        echo "app-interfaces: links left behind:" >&2
        ip -o link show | grep ": $host_prefix[0-9]*[@:]" >&2
        status=1
    fi
    session_cleanup "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A namespace of <count> interfaces: lo, veth pairs, an ifb when odd; a
# ping a second over the first pair.
make_namespace() {
    local name=$1 count=$2 i
    ip netns add "$name"
    namespaces+=("$name")
    {
        echo "link set lo up"
        for ((i = 0; i < (count - 1) / 2; i++)); do
            echo "link add v${i}a type veth peer name v${i}b"
            echo "link set v${i}a up"
            echo "link set v${i}b up"
        done
        if (((count - 1) % 2 == 1)); then
            echo "link add x0 type ifb"
            echo "link set x0 up"
        fi
    } | ip -n "$name" -batch -
    if ((count >= 3)); then
        ip -n "$name" addr add 10.88.0.1/24 dev v0a
        ip -n "$name" addr add 10.88.0.2/24 dev v0b
        ip netns exec "$name" ping -q -i 1 -I v0a 10.88.0.2 >/dev/null 2>&1 &
        pingers+=($!)
    fi
}

# <count> less 3 veth ends in the host's namespace beside its own links,
# each with its peer in a sink namespace; a
# datagram a second from the first end to its peer.
make_host_links() {
    local count=$1 sink=vantora-bench-$$-sink i n=$(($1 - 3))
    ip netns add "$sink"
    namespaces+=("$sink")
    ip -n "$sink" link set lo up
    for ((i = 0; i < n; i++)); do
        host_links+=("$host_prefix$i")
    done
    {
        for ((i = 0; i < n; i++)); do
            echo "link add $host_prefix$i type veth peer name s$i netns $sink"
            echo "link set $host_prefix$i up"
        done
    } | ip -batch -
    {
        for ((i = 0; i < n; i++)); do
            echo "link set s$i up"
        done
    } | ip -n "$sink" -batch -
    ip addr add 10.89.0.1/24 dev "${host_prefix}0"
    ip -n "$sink" addr add 10.89.0.2/24 dev s0
    python3 -c '
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
while True:
    s.sendto(b"x" * 64, ("10.89.0.2", 9))
    time.sleep(1)
' >/dev/null 2>&1 &
    pingers+=($!)
}

start_display() {
    xvfb_start "$1"
    DISPLAY_OF[$1]=$XVFB_DISPLAY
}

now_us() { date +%s%6N; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# launch <label> <namespace> app|probe <program>; the namespace "host" is
# the host's own.
launch() {
    local label=$1 ns=$2 kind=$3 program=$4 in=()
    [ "$ns" = host ] || in=(ip netns exec "$ns")
    if [ "$kind" = app ]; then
        start_display "$label"
        env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME \
            -u QT_STYLE_OVERRIDE -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
            HOME="$SCRATCH/home" XDG_RUNTIME_DIR="$SCRATCH/runtime" QT_QPA_PLATFORM=xcb \
            DISPLAY="${DISPLAY_OF[$label]}" "${in[@]}" "$program" \
            >"$SCRATCH/$label.log" 2>&1 &
    else
        "${in[@]}" "$program" $((warmup + seconds + 30)) >/dev/null 2>"$SCRATCH/$label.log" &
    fi
    PID[$label]=$!
}

builds=(after)
declare -A APP_OF=([after]=$APP) PROBE_OF=([after]=$PROBE)
if [ -n "${COMPARE_APP:-}" ] && [ -n "${COMPARE_PROBE:-}" ]; then
    builds=(before after)
    APP_OF[before]=$COMPARE_APP PROBE_OF[before]=$COMPARE_PROBE
fi
labels=()
for count in "${counts[@]}"; do
    on_host=0
    if [ "$where" = host ] && [ "$count" != "${counts[0]}" ]; then
        on_host=1
        ((${#host_links[@]})) && { echo "app-interfaces: one count above the first on the host" >&2; exit 2; }
        make_host_links "$count"
    fi
    for b in "${builds[@]}"; do
        for kind in app probe; do
            if ((on_host)); then
                ns=host
            else
                ns=vantora-bench-$$-$b-$kind-$count
                make_namespace "$ns" "$count"
            fi
            labels+=("$b-$kind-$count")
            if [ "$kind" = app ]; then
                launch "$b-$kind-$count" "$ns" app "${APP_OF[$b]}"
            else
                launch "$b-$kind-$count" "$ns" probe "${PROBE_OF[$b]}"
            fi
        done
    done
done
start_us=$(now_us)
sleep 3
for label in "${labels[@]}"; do
    [ -z "${DISPLAY_OF[$label]:-}" ] || DISPLAY=${DISPLAY_OF[$label]} xdotool mousemove 1279 799 2>/dev/null || true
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
    RSS[$label]=$(awk '/^VmHWM:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/${PID[$label]}/status")
done

declare -A RATE
for label in "${labels[@]}"; do
    [ -n "${CPU1[$label]:-}" ] || continue
    RATE[$label]=$(awk -v c0="${CPU0[$label]}" -v c1="${CPU1[$label]}" -v t0="${T0[$label]}" \
        -v t1="${T1[$label]}" 'BEGIN { printf "%.3f", (c1 - c0) / 1e9 / ((t1 - t0) / 1e6) * 60 }')
done
if [ "$where" = host ]; then
    echo "Side by side in one run; ${counts[0]} interfaces each in its own network namespace, the others in the host's, beside its own links: ${warmup} s warm-up, ${seconds} s measured"
else
    echo "Side by side in one run, each in its own network namespace: ${warmup} s warm-up, ${seconds} s measured"
fi
echo "machine: $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-8s %11s %10s %8s %8s\n' build run interfaces CPU-s/min "x ${counts[0]}" "peak MB"
for label in "${labels[@]}"; do
    IFS=- read -r b kind count <<<"$label"
    r=${RATE[$label]:-} base=${RATE[$b-$kind-${counts[0]}]:-}
    printf '%-8s %-8s %11s %10s %8s %8s\n' "$b" "$([ "$kind" = app ] && echo app || echo engine)" \
        "$count" "${r:--}" \
        "$([ -n "$r" ] && [ -n "$base" ] && awk -v a="$r" -v b="$base" 'BEGIN { printf "%.2f", a / b }' || echo -)" \
        "$([ "$kind" = app ] && echo "${RSS[$label]:--}" || echo -)"
    [ -z "${NOTE[$label]:-}" ] || echo "    ${NOTE[$label]}"
done
