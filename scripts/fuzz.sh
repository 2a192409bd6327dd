#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) and runs each
# one for a bounded time on a corpus seeded from the parser fixtures.
#
#   scripts/fuzz.sh [--seconds N] [--parallel] [target...]
#
# --seconds N   run time per target (default 60)
# --parallel    run the targets side by side instead of one after another
# Targets default to every fuzz_* target. BUILD_DIR (default build/fuzz)
# keeps the build, the corpora (grown by every run) and any crash inputs.
# Exits non-zero if a target crashed, hung or reported a sanitizer error.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

seconds=60
parallel=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --parallel) parallel=1; shift ;;
    *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_procstat fuzz_meminfo fuzz_rtnllink fuzz_rtnlstats
    fuzz_rtnlstatsreplies fuzz_netdev fuzz_diskstats fuzz_pressure fuzz_mountinfo fuzz_httpreply fuzz_prometheustext fuzz_prometheusvector
    fuzz_prometheusrange fuzz_prometheustargets fuzz_prometheusalerts fuzz_fleetalerts fuzz_historyfile
    fuzz_sysfsvalue fuzz_powersupply fuzz_drmfdinfo fuzz_cgroupfiles fuzz_cgroupmounts
    fuzz_desktopentry fuzz_unitname fuzz_processstat fuzz_processexporter)

BUILD_DIR=${BUILD_DIR:-build/fuzz}
JOBS=${JOBS:-$(nproc)}
vantora_use_ninja "$BUILD_DIR"
cmake --preset fuzz -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${targets[@]}"

fixtures=tests/Platform/Linux/fixtures
# Seeds each corpus from the fixtures of its parser. The meminfo target
# reads a page-size selector first: 12 picks 4096 bytes.
seed() {
    local target=$1 corpus=$2 f
    mkdir -p "$corpus"
    case "$target" in
    fuzz_procstat)
        for f in "$fixtures"/proc-stat-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_meminfo)
        for f in "$fixtures"/meminfo-*; do
            [ -f "$f" ] && { printf '\x0c'; cat "$f"; } >"$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_rtnllink)
        for f in "$fixtures"/rtnl-link-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_rtnlstats)
        for f in "$fixtures"/rtnl-stats-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_rtnlstatsreplies)
        for f in "$fixtures"/rtnl-stats-of-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_netdev)
        for f in "$fixtures"/net-dev-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_diskstats)
        for f in "$fixtures"/diskstats-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_pressure)
        for f in "$fixtures"/pressure-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_mountinfo)
        for f in "$fixtures"/mountinfo-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_httpreply)
        for f in tests/Platform/Remote/fixtures/http-reply-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_prometheustext)
        for f in tests/Platform/Remote/fixtures/node-exporter-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_processexporter)
        cp tests/Platform/Remote/fixtures/process-exporter.prom "$corpus/seed-process-exporter" ;;
    fuzz_prometheusvector | fuzz_prometheusrange | fuzz_prometheustargets | fuzz_prometheusalerts | fuzz_fleetalerts)
        for f in tests/Platform/Remote/fixtures/prometheus-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_historyfile)
        for f in tests/Monitor/fixtures/history-*; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done ;;
    fuzz_sysfsvalue)
        # Every attribute of the hand-written tree but the uevents.
        find "$fixtures"/heat-tree/sys -type f ! -name uevent | while read -r f; do
            cp "$f" "$corpus/seed-$(echo "${f#"$fixtures"/heat-tree/}" | tr / _)"
        done ;;
    fuzz_powersupply)
        find "$fixtures"/heat-tree/sys/devices -path '*power_supply*' -name uevent | while read -r f; do
            cp "$f" "$corpus/seed-$(basename "$(dirname "$f")")"
        done ;;
    fuzz_drmfdinfo)
        find "$fixtures"/heat-tree/proc -path '*fdinfo*' -type f | while read -r f; do
            cp "$f" "$corpus/seed-$(echo "${f#"$fixtures"/heat-tree/}" | tr / _)"
        done ;;
    fuzz_cgroupfiles)
        find "$fixtures/groups" -name cpu.stat -o -name memory.current -o -name io.stat |
            while read -r f; do cp "$f" "$corpus/seed-$(echo "$f" | md5sum | cut -c1-12)"; done ;;
    fuzz_cgroupmounts)
        for f in "$fixtures"/groups/*/proc/self/mountinfo; do
            cp "$f" "$corpus/seed-$(echo "$f" | md5sum | cut -c1-12)"
        done ;;
    fuzz_desktopentry)
        find "$fixtures/groups" -name '*.desktop' |
            while read -r f; do cp "$f" "$corpus/seed-$(basename "$f")"; done ;;
    fuzz_unitname)
        find "$fixtures/groups" -type d -name '*.s*' |
            while read -r f; do printf '%s' "$(basename "$f")" >"$corpus/seed-$(basename "$f" | md5sum | cut -c1-12)"; done ;;
    fuzz_processstat)
        find "$fixtures/groups" -path '*/proc/[0-9]*' -type f |
            while read -r f; do cp "$f" "$corpus/seed-$(echo "$f" | md5sum | cut -c1-12)"; done ;;
    esac
}

run() {
    local target=$1
    local corpus=$BUILD_DIR/corpus/$target artifacts=$BUILD_DIR/artifacts/$target/
    local log=$BUILD_DIR/logs/$target.log dict=tests/Fuzz/${target#fuzz_}.dict
    local extra=()
    seed "$target" "$corpus"
    mkdir -p "$artifacts" "$(dirname "$log")"
    [ -f "$dict" ] && extra+=("-dict=$dict")
    local start=$SECONDS status=0
    "$BUILD_DIR/tests/Fuzz/$target" "$corpus" "${extra[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts" >"$log" 2>&1 || status=$?
    local execs rate units
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    units=$(find "$corpus" -type f | wc -l)
    if [ "$status" -eq 0 ]; then
        echo "$target: ok, ${execs:-?} executions in $((SECONDS - start)) s (${rate:-?}/s), corpus $units inputs"
    else
        echo "$target: FAILED (exit $status) after $((SECONDS - start)) s; log $log, inputs in $artifacts"
        tail -n 40 "$log"
    fi
    return "$status"
}

failed=0
if [ "$parallel" -eq 1 ]; then
    pids=()
    for t in "${targets[@]}"; do
        run "$t" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
    for t in "${targets[@]}"; do run "$t" || failed=1; done
fi
exit "$failed"
