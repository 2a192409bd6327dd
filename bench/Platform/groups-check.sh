#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the groups' CPU figures on this machine's real cgroup2 tree (as
# root): makes vantora-check.slice with two groups in it,
# app-test-spinner-1.scope (one spinner) and app-test-forker-2.scope (a
# spinner that forks two more in its group), lets them spin for a bounded
# time, reads the groups with groups_probe, and compares each group's
# usage_usec with its spinners' own CPU time (bash's times, children
# included), as a difference in shares of the whole machine. Everything it
# makes is removed on exit: the PIDs go back to the root's cgroup.procs and
# the folders are removed.
#
# The same spinners through the monitor (monitor_probe, built beside it):
# while they spin, each pass's "top cpu" shares of the two groups, against
# the spinners' own: one processor and three, of all of them.
#
# Then, with bench_groups built, it adds 150 empty groups beside them and
# times a pass of the reader on the real tree.
#
#   bench/Platform/groups-check.sh [SECONDS]     (BUILD_DIR, default build/debug)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build/debug}
probe=$BUILD_DIR/bench/Platform/groups_probe
spin_seconds=${1:-3}
[ -x "$probe" ] || { echo "build groups_probe first ($probe)" >&2; exit 1; }

mount=$(awk '{ for (i = 7; i < NF; i++) if ($i == "-") { if ($(i + 1) == "cgroup2") { print $5; exit } break } }' /proc/self/mountinfo)
[ -n "$mount" ] || { echo "no cgroup2 mount in /proc/self/mountinfo" >&2; exit 1; }
slice=$mount/vantora-check.slice
one=$slice/app-test-spinner-1.scope
two=$slice/app-test-forker-2.scope
work=$(mktemp -d)
spinners=()

cleanup() {
    local pid group
    for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for group in "$one" "$two"; do
        [ -d "$group" ] || continue
        while read -r pid; do echo "$pid" >"$mount/cgroup.procs" 2>/dev/null || true; done <"$group/cgroup.procs"
        rmdir "$group" 2>/dev/null || echo "could not remove $group" >&2
    done
    for group in "$slice"/bench-*.service; do
        if [ -d "$group" ]; then rmdir "$group" 2>/dev/null || echo "could not remove $group" >&2; fi
    done
    if [ -d "$slice" ]; then rmdir "$slice" 2>/dev/null || echo "could not remove $slice" >&2; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A busy loop for a bounded time.
spin() {
    local end=$((SECONDS + spin_seconds))
    while ((SECONDS < end)); do :; done
}
# "0m1.234s" in microseconds.
usec() {
    local m=${1%%m*} s=${1#*m}
    s=${s%s}
    awk -v m="$m" -v s="$s" 'BEGIN { printf "%d", (m * 60 + s) * 1000000 }'
}
# bash's times: the shell's user and system time, then its children's.
cpu_of_times() {
    local total=0 user sys
    while read -r user sys; do
        total=$((total + $(usec "$user") + $(usec "$sys")))
    done <"$1"
    echo "$total"
}

mkdir -p "$one" "$two"
processors=$(nproc)
start=$(date +%s%N)
(
    echo "$BASHPID" >"$one/cgroup.procs"
    spin
    times >"$work/one"
) &
spinners+=($!)
(
    echo "$BASHPID" >"$two/cgroup.procs"
    spin &
    spin &
    spin
    wait
    times >"$work/two"
) &
spinners+=($!)
sleep 1
echo "while spinning (groups and the processes in none of them):"
"$probe" --processes | grep -E '^/vantora-check|^exe:' | sed 's/^/  /'
monitor=$BUILD_DIR/bench/Monitor/monitor_probe
if [ -x "$monitor" ] && ((spin_seconds >= 5)); then
    "$monitor" 3 2>"$work/monitor" >/dev/null || true
fi
wait "${spinners[@]}"
spinners=()
wall=$(( ($(date +%s%N) - start) / 1000 ))

echo "after $((wall / 1000)) ms on $processors processors:"
"$probe" /vantora-check.slice 2>/dev/null | sed 's/^/  /'
status=0
for name in one two; do
    group=$([ "$name" = one ] && echo "$one" || echo "$two")
    key=${group#"$mount"}
    read_usec=$("$probe" "$key" 2>/dev/null | awk -F'\t' -v k="$key" '$1 == k { print $4 }')
    own_usec=$(cpu_of_times "$work/$name")
    awk -v g="$read_usec" -v o="$own_usec" -v w="$wall" -v n="$processors" -v k="$key" 'BEGIN {
        diff = (g - o) / (w * n) * 100; if (diff < 0) diff = -diff
        printf "%s: read %d us, spinners %d us, share %.2f%% against %.2f%%, %.2f points apart\n",
            k, g, o, g / (w * n) * 100, o / (w * n) * 100, diff
        exit diff > 1 }' || status=1
done
if [ -s "$work/monitor" ]; then
    echo "through the monitor, each pass's shares once both groups have two readings:"
    # The passes after the first, whose shares are over a second of spinning.
    tail -n +2 "$work/monitor" | grep -F ' | top cpu ' | sed 's/.* | top cpu //; s/ | top memory.*//' |
        awk -v n="$processors" '{
            one = ""; two = ""
            k = split($0, parts, ", ")
            for (i = 1; i <= k; i++) {
                m = split(parts[i], f, " ")
                if (parts[i] ~ /spinner/) one = f[m]
                if (parts[i] ~ /forker/) two = f[m]
            }
            if (one == "" || two == "") { print "  a pass without both groups on top: " $0; bad = 1; next }
            d1 = one - 100 / n; d2 = two - 300 / n
            printf "  spinner %.2f%% against %.2f%%, forker %.2f%% against %.2f%%\n", one, 100 / n, two, 300 / n
            if (d1 < -1 || d1 > 1 || d2 < -1 || d2 > 1) bad = 1
        } END { exit bad }' || status=1
fi
bench=$BUILD_DIR/bench/Platform/bench_groups
if [ -x "$bench" ]; then
    for i in $(seq 1 148); do mkdir "$slice/bench-$i.service"; done
    echo "a pass on this machine's tree with $(find "$mount" -mindepth 1 -type d | wc -l) cgroups:"
    "$bench" --benchmark_filter='RealPass/processes:0' --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|mean' | sed 's/^/  /'
fi
exit $status
